// The language setting, the restart prompt (only "Quit now" quits), the help
// page (its URL captured instead of starting a browser) and the translations.
#include "ko/language.h"
#include "child_support.h"
#include "dialog_support.h"
#include "test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QtTest>

#include <iostream>

namespace {

// QSettings picks its store from the organisation and application names, so the parent and every
// child process must set the same ones to share one settings file.
void set_identity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Quenmark"));
    QCoreApplication::setApplicationName(QStringLiteral("Orlavo"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.1.0"));
}

// An empty code removes the key, so get_language falls back to the system language. sync writes at
// once, so a child process started right after reads the new value.
void store_language(const QString& code)
{
    QSettings settings;
    if (code.isEmpty())
        settings.remove(QStringLiteral("lang"));
    else
        settings.setValue(QStringLiteral("lang"), code);
    settings.sync();
}

QString read_file(const QString& path)
{
    QFile f(path);
    // An unreadable file gives an empty string, so a missing page fails the content checks instead
    // of stopping the test.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// QDesktopServices invokes the handler's method by name, so open must stay a slot with this
// signature.
class url_catcher : public QObject {
    Q_OBJECT
public:
    // Each captured URL is appended in order; tests clear the list before they act.
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

class test_language : public QObject {
    Q_OBJECT
    url_catcher catcher;

private slots:
    void initTestCase()
    {
        set_identity();
        // File URLs opened through QDesktopServices now reach catcher instead of a browser.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    }
    // Unregistering before the test object goes away leaves no handler that points at the
    // destroyed catcher.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    // Each test starts with no stored language, so the system language decides unless the test
    // stores one.
    void init() { store_language(QString()); }

    void language_codes_and_stored_code()
    {
        // Korean maps to "kr", a language without a code maps to empty, and Austrian German maps
        // by language alone to "de".
        QCOMPARE(ko::language_code(QLocale(QLocale::Korean)), QString("kr"));
        QCOMPARE(ko::language_code(QLocale(QLocale::Italian)), QString());
        QCOMPARE(ko::language_code(QLocale(QLocale::German, QLocale::Austria)), QString("de"));
        store_language("xx"); // a stored code is taken unchecked
        QCOMPARE(ko::get_language("lang"), QString("xx"));
        QCOMPARE(ko::get_language("no_such_key_here"), QString("en")); // C.UTF-8 system
    }

    void system_language_decides_when_nothing_is_stored_data()
    {
        QTest::addColumn<QString>("lang_env");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("austrian system") << "de_AT.UTF-8" << "" << "de";
        QTest::newRow("french system, French has a code") << "fr_FR.UTF-8" << "" << "en";
        QTest::newRow("stored en on german system") << "de_DE.UTF-8" << "en" << "en";
    }
    void system_language_decides_when_nothing_is_stored()
    {
        QFETCH(QString, lang_env);
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        store_language(stored);
        // The child runs with LANG set and the listed variables removed, because LC_ALL and the
        // LC_* variables take precedence over LANG and would hide the row's setting.
        const auto r = test_support::run_child("get_language", {{"LANG", lang_env}},
                                               {"LC_ALL", "LC_NUMERIC", "LC_MESSAGES", "LANGUAGE"});
        // A hung or crashed child would leave its output meaningless, so both are ruled out first.
        QVERIFY(r.finished && !r.crashed);
        QCOMPARE(r.standard_output.trimmed(), "language=" + expected);
    }

    void unchanged_language_asks_nothing()
    {
        store_language("de");
        bool asked = false;
        // Every 5 ms the probe records whether a modal widget is active; the || keeps a single
        // sighting. A prompt would run its own event loop, where the probe fires.
        QTimer probe;
        connect(&probe, &QTimer::timeout, [&] { asked = asked || QApplication::activeModalWidget(); });
        probe.start(5);
        // Storing "de" and asking for "de" is no change, so the call returns false without a
        // prompt.
        QCOMPARE(ko::confirm_language_change(nullptr, "de"), false);
        QTest::qWait(50);
        QVERIFY(!asked);
    }

    // Escape and closing the prompt must not quit with unsaved work.
    void only_quit_now_quits_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("exit_code");
        // The child's event loop ends with 0 when quit is called, else with 5
        // from its own timer once the prompt is over.
        QTest::newRow("quit now") << "prompt_quit_now" << "result=true" << 0;
        // Escape, closing the window and "Continue working" must all leave the program running:
        // the result is false and the exit code comes from the child's timer.
        QTest::newRow("escape") << "prompt_escape" << "result=false" << 5;
        QTest::newRow("window closed") << "prompt_close" << "result=false" << 5;
        QTest::newRow("continue working") << "prompt_continue" << "result=false" << 5;
    }
    void only_quit_now_quits()
    {
        QFETCH(QString, mode);
        QFETCH(QString, answer);
        QFETCH(int, exit_code);
        const auto r = test_support::run_child(mode);
        QVERIFY(r.finished && !r.crashed);
        // On failure the message shows the child's standard output and error together.
        QVERIFY2(r.standard_output.contains(answer), qPrintable(r.standard_output + r.standard_error));
        // The exit code tells whether quit ran (0) or the 200 ms timer ended the loop (5).
        QCOMPARE(r.exit_code, exit_code);
    }

    void help_page_per_language_in_users_folder()
    {
        // "xx" has no page and the path-like code must not lead outside the help folder; both end
        // at the English page.
        for (const QString& code : {QString("de"), QString("xx"), QString("../help/index_de")}) {
            store_language(code); // unknown codes, and codes that look like paths, give English
            catcher.urls.clear();
            // open_help puts the language code in place of %1 and copies the page from the
            // resources to the help folder.
            QVERIFY(ko::open_help(":/help/index_%1.html"));
            const QString path = ko::help_folder() + (code == "de" ? "/orlavo_help_de.html" : "/orlavo_help_en.html");
            QVERIFY(path.startsWith(QDir::homePath() + "/"));
            QCOMPARE(catcher.urls, QList<QUrl>({QUrl::fromLocalFile(path)}));
            QVERIFY(!catcher.urls.at(0).toString().startsWith("file:////"));
            const QString page = read_file(path);
            QVERIFY(page.contains(code == "de" ? "<title>Hilfe" : "<title>Help"));
            QVERIFY(page.contains(code == "de" ? "Strg" : "Ctrl"));
        }
        // A stale page is written again.
        const QString path = ko::help_folder() + "/orlavo_help_en.html", page = read_file(path);
        QFile stale(path);
        // The page is overwritten with five bytes; the next open_help must write the full page
        // again, identical to before.
        QVERIFY(stale.open(QIODevice::WriteOnly | QIODevice::Truncate) && stale.write("stale") == 5);
        stale.close();
        QVERIFY(ko::open_help(":/help/index_%1.html"));
        QCOMPARE(read_file(path), page);
    }

    void help_page_failures_open_nothing()
    {
        catcher.urls.clear();
        // Marks the expected warning as ignored so it does not fail the test; if the warning never
        // comes, the test fails.
        QTest::ignoreMessage(QtWarningMsg, "Could not open help file for language \"en\" with template "
                                           "\":/help/missing_%1.html\" resulting in \":/help/missing_en.html\"");
        QVERIFY(!ko::open_help(":/help/missing_%1.html"));

        // The help folder's place is taken by a file: the page cannot be
        // written, and no stale or missing page is opened.
        const QString folder = ko::help_folder();
        // A plain file is put in the folder's place, so writing the page fails while the resource
        // itself exists.
        QDir(folder).removeRecursively();
        QFile blocker(folder);
        // The parent folder is created first, since removeRecursively may have removed the only
        // path the file could be created in.
        QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()) && blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Could not write help page"));
        QVERIFY(!ko::open_help(":/help/index_%1.html"));
        QVERIFY(catcher.urls.isEmpty());
        // Removing the blocker lets later runs create the help folder again.
        QFile::remove(folder);
    }

    void toolkit_translations_load()
    {
        // Each toolkit translation must load from the resources and translate "Quit now".
        for (const char* code : {"de", "es", "fr", "it"}) {
            QTranslator t;
            QVERIFY2(t.load(QString(":/translations/toolkit_") + code), qPrintable(code));
            QVERIFY(!t.translate("QObject", "Quit now").isEmpty());
        }
        QTranslator english; // the caption that the source has in German
        QVERIFY(english.load(":/translations/toolkit_en"));
        QCOMPARE(english.translate("ko::dialog_about", "Webseite:"), QString("Website:"));
        QTranslator german;
        QVERIFY(german.load(":/translations/toolkit_de"));
        // The installed German translator changes what QCoreApplication::translate returns, and
        // with it the prompt's button texts.
        QCoreApplication::installTranslator(&german);
        QCOMPARE(QCoreApplication::translate("ko::application_log", "Clear log"), QString("Protokoll leeren"));
        store_language("de");
        QString no_text;
        // The No button carries "Quit now", so clicking Yes means continuing and the call returns
        // false.
        test_support::act_on_modal_later([&](QWidget* w) {
            auto* box = static_cast<QMessageBox*>(w);
            no_text = box->button(QMessageBox::No)->text();
            box->button(QMessageBox::Yes)->click();
        });
        QCOMPARE(ko::confirm_language_change(nullptr, "en"), false);
        QCOMPARE(no_text, QString("Jetzt beenden"));
        // The translator lives on the stack and must be removed before it goes out of scope.
        QCoreApplication::removeTranslator(&german);
    }
};

// The test binary runs itself again in child mode to test what needs a process of its own: the
// system locale or the program's exit code.
static int run_child(const QString& mode, int argc, char** argv)
{
    set_identity();
    // set_identity comes before the application, so the child reads the same settings file the
    // parent wrote.
    QApplication app(argc, argv);
    if (mode == "get_language") {
        // Prints one line in the form the parent compares against.
        std::cout << "language=" << ko::get_language("lang").toStdString() << std::endl;
        return 0;
    }

    // Without a window of its own the program would end with the prompt closing.
    QWidget main_window;
    main_window.show();
    // The stored "de" differs from the "en" passed below, so the prompt is shown.
    store_language("de");
    // A zero-delay timer runs the prompt inside app.exec, so quitting ends this event loop; the
    // helpers that answer the dialog are scheduled before the blocking call.
    QTimer::singleShot(0, &app, [mode] {
        if (mode == "prompt_quit_now" || mode == "prompt_continue")
            test_support::click_button_later(mode == "prompt_quit_now" ? "Quit now" : "Continue working");
        else
            test_support::act_on_modal_later([mode](QWidget* w) {
                // Escape and closing the window are two separate ways to leave the prompt without
                // choosing a button.
                mode == "prompt_escape" ? QTest::keyClick(w, Qt::Key_Escape) : void(w->close());
            });
        const bool quit = ko::confirm_language_change(nullptr, "en");
        std::cout << "result=" << (quit ? "true" : "false") << std::endl;
        // If quit already ended the loop with 0, this timer never fires; otherwise the loop ends
        // with 5.
        QTimer::singleShot(200, [] { QCoreApplication::exit(5); });
    });
    // A prompt that is never answered ends the child with 9 after ten seconds instead of hanging
    // the parent.
    QTimer::singleShot(10000, &app, [] { QCoreApplication::exit(9); });
    return app.exec();
}

int main(int argc, char** argv)
{
    // Child mode is detected from the arguments, and that run skips the test suite.
    if (test_support::is_child(argc, argv))
        return run_child(test_support::child_mode(argc, argv), argc, argv);
    QApplication app(argc, argv);
    // A fixed 96 DPI keeps font and widget sizes the same on every machine.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    test_language tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "test_language.moc"
