// Dark message boxes and input dialogs: default and escape buttons, the
// relabelled buttons, the optional log line, the dark look as painted, and
// what each input helper returns when accepted or rejected.
#include "ko/input_dialog.h"
#include "ko/message_box.h"
#include "ko/message_handler.h"
#include "dialog_support.h"
#include "stream_capture.h"
#include "test_support.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using test_support::act_on_modal_later;
using test_support::click_button_later;
using test_support::colour_near;

namespace {

// The lines of the box log only (the offscreen platform writes warnings of its own).
QStringList box_log_lines(const std::string& text)
{
    // SkipEmptyParts drops the empty piece after a trailing newline, and the filter keeps only
    // lines that start with the box log prefix, so the result can be compared against an exact
    // list.
    return QString::fromStdString(text).split('\n', Qt::SkipEmptyParts).filter(QRegularExpression("^Debug: MessageBox "));
}

} // namespace

// Each slot queues its reaction to a dialog before the blocking helper call, because the call
// returns only once the dialog has closed.
class test_message_box : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test function, so turning logging on in one test never leaks into the
    // output of a later one.
    void cleanup() { ko::message_box::log_enabled = false; }

    void default_buttons_by_helper()
    {
        // question_yes_no with default Yes: Yes is the default, relabelled.
        QString seen_default_text;
        // The default button is read before the queued click, while the box is still open.
        act_on_modal_later([&](QWidget* w) {
            // defaultButton() can be null, so the label is only read when a default exists;
            // otherwise an empty string is recorded and the compare below fails.
            QAbstractButton* seen_default = qobject_cast<QMessageBox*>(w)->defaultButton();
            seen_default_text = seen_default ? seen_default->text() : QString();
            click_button_later("Go on");
        });
        // The result is still the standard Yes even though the button reads "Go on", so
        // relabelling keeps each button's standard identity.
        QCOMPARE(ko::message_box::question_yes_no(nullptr, "T", "Sure?", "Go on", "Stop", QMessageBox::Yes),
                 QMessageBox::Yes);
        QCOMPARE(seen_default_text, QString("Go on"));

        click_button_later("Stop");
        // The rejecting button is checked by its raw integer value rather than by an enum name.
        QCOMPARE(int(ko::message_box::question_yes_no(nullptr, "T", "Sure?", "Go on", "Stop", QMessageBox::Yes)),
                 0x00010000);

        // question with Yes | No and NoButton: neither has the accept role.
        ko::message_box question(QMessageBox::Question, "Q", "Text");
        // With NoButton as the default and no accept-role button among Yes and No, nothing becomes
        // the default.
        question.set_buttons(QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
        QVERIFY(!question.defaultButton());

        // An explicit default wins over the accept role; buttons come in ascending order.
        ko::message_box three(QMessageBox::Warning, "W", "Text");
        three.set_buttons(QMessageBox::Cancel | QMessageBox::Ok | QMessageBox::No, QMessageBox::Cancel);
        QCOMPARE(three.standardButton(three.defaultButton()), QMessageBox::Cancel);
        // The flags compare below checks that all three buttons were added, whatever order they
        // were passed in.
        auto* button_box = three.findChild<QDialogButtonBox*>();
        QVERIFY(button_box);
        QCOMPARE(int(button_box->standardButtons()), int(QMessageBox::Ok | QMessageBox::No | QMessageBox::Cancel));
    }

    void escape_button()
    {
        // Escape must end each helper with its escape button: No for yes/no, Ok for an information
        // box, and Cancel when a Cancel button exists.
        const auto press_escape = [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); };
        act_on_modal_later(press_escape);
        QCOMPARE(ko::message_box::question_yes_no(nullptr, "T", "X", "Yes please", "No thanks"), QMessageBox::No);
        act_on_modal_later(press_escape);
        QCOMPARE(ko::message_box::information(nullptr, "T", "X"), QMessageBox::Ok);
        act_on_modal_later(press_escape);
        QCOMPARE(ko::message_box::question_yes_no_cancel(nullptr, "T", "X", "A", "B", "C"), QMessageBox::Cancel);
    }

    void every_helper_returns_the_clicked_button()
    {
        click_button_later("Never");
        // The clicked label "Never" is the fourth button and maps to NoToAll, even though another
        // label, "Never once", begins with the same word.
        QCOMPARE(ko::message_box::question_yes_no_all(nullptr, "T", "X", "Once", "Never once", "Always", "Never"),
                 QMessageBox::NoToAll);
        click_button_later("Keep");
        QCOMPARE(ko::message_box::critical_yes_no(nullptr, "T", "X", "Delete", "Keep"), QMessageBox::No);
    }

    void logged_title_text_and_button()
    {
        // The handler is installed so the box log lines reach the captured output; it is reset at
        // the end, after the last box has logged.
        ko::install_message_handler(true, false);
        {
            // Scoped so that this capture ends before logging is switched on, and its check sees
            // only the disabled case.
            test_support::stream_capture capture;
            click_button_later("Go on");
            ko::message_box::question_yes_no(nullptr, "Title", "Text", "Go on", "Stop");
            QCOMPARE(box_log_lines(capture.out()), QStringList()); // switched off
        }
        ko::message_box::log_enabled = true;
        test_support::stream_capture capture;
        click_button_later("Weiter");
        // A non-ASCII title must come out unchanged in the log line, because the expected text
        // below is also built from UTF-8.
        QCOMPARE(ko::message_box::question_yes_no(nullptr, QString::fromUtf8("Größe"), "Text", "Weiter", "Stop"),
                 QMessageBox::Yes);
        // Ended without a button: logged and returned as Cancel.
        act_on_modal_later([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        // A reject() closes the box without any clicked button; the helper reports Cancel and logs
        // "Cancel".
        QCOMPARE(ko::message_box::question_yes_no(nullptr, "Gone", "Away", "Y", "N"), QMessageBox::Cancel);
        ko::install_message_handler(false, false);
        QCOMPARE(box_log_lines(capture.out()),
                 QStringList({QString::fromUtf8("Debug: MessageBox \"Größe\" \"Text\": Weiter"),
                              "Debug: MessageBox \"Gone\" \"Away\": Cancel"}));
    }

    void box_is_painted_dark()
    {
        QImage picture;
        act_on_modal_later([&](QWidget* w) {
            picture = w->grab().toImage();
            qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
        });
        ko::message_box::information(nullptr, "Look", "A fairly long text to paint in the box");
        // Tolerance 0, so both the corner and the middle of the right edge must be exactly the
        // dark background.
        QVERIFY(colour_near(picture.pixelColor(1, 1), 47, 47, 47, 0));
        QVERIFY(colour_near(picture.pixelColor(picture.width() - 2, picture.height() / 2), 47, 47, 47, 0));
        int text_pixels = 0;
        // Pixels within 12 of the text colour are counted; more than 20 means the text was painted
        // light on the dark background.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (colour_near(picture.pixelColor(x, y), 198, 213, 210, 12))
                    ++text_pixels;
        QVERIFY2(text_pixels > 20, qPrintable(QString::number(text_pixels)));
    }

    void input_item_choice()
    {
        const QStringList tracks{"Morning", "Noon", "Evening"};
        bool ok = false;
        act_on_modal_later([&](QWidget* w) {
            auto* combo = w->findChild<QComboBox*>();
            // editable was passed as false, so the item can only be chosen from the list.
            QVERIFY(combo && !combo->isEditable());
            combo->setCurrentIndex(2);
            qobject_cast<QDialog*>(w)->accept();
        });
        QCOMPARE(ko::input_get_item(nullptr, "Track", "Choose", tracks, 0, false, &ok), QString("Evening"));
        QVERIFY(ok);
        // A long list: all offered, the picked one of equal texts found by its place.
        const QStringList many = QVector<QString>(5000, "Track").toList();
        int index = -1;
        act_on_modal_later([&](QWidget* w) {
            auto* combo = w->findChild<QComboBox*>();
            combo->setCurrentIndex(combo->count() == 5000 ? 4000 : 0);
            qobject_cast<QDialog*>(w)->accept();
        });
        ko::input_get_item(nullptr, "Track", "Choose", many, 10, false, &ok, {}, Qt::ImhNone, &index);
        QCOMPARE(index, 4000);
        // Rejected: empty for an out-of-range start, else the start item.
        for (int current : {-1, 3, 1}) {
            act_on_modal_later([&](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
            QCOMPARE(ko::input_get_item(nullptr, "Track", "Choose", tracks, current, false, &ok),
                     current == 1 ? QString("Noon") : QString());
        }
    }

    // A name without blanks wider than the screen: a box wraps it, the item
    // dialog elides it in the middle.
    void long_names_fit_the_screen_data()
    {
        // A value of 0 in this column selects a message box; any other value is the number of
        // items in the track dialog.
        QTest::addColumn<int>("items"); // none: a box that names a file
        QTest::addColumn<int>("length");
        QTest::newRow("box, 180 characters") << 0 << 180;
        QTest::newRow("track dialog, 369 characters") << 3 << 369;
        QTest::newRow("1,500 tracks, 369 characters") << 1500 << 369;
    }

    void long_names_fit_the_screen()
    {
        QFETCH(int, items);
        QFETCH(int, length);
        // A run of only 'n' characters has no natural break points, so wrapping or eliding has to
        // cut inside the word.
        const QString name = QString(length, 'n');
        const QString text = "Not read:\n/home/" + name;
        bool fits = false;
        bool whole = false;
        act_on_modal_later([&](QWidget* w) {
            // The whole frame, decorations included, must fit within the available screen width.
            fits = w->frameGeometry().width() <= w->screen()->availableGeometry().width();
            if (auto* label = w->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                // Its widest unbreakable piece and all its lines fit into the label.
                fits = fits && label->minimumSizeHint().width() <= label->contentsRect().width()
                    && label->heightForWidth(label->width()) <= label->height();
                // Zero-width spaces inserted as break points are removed before comparing, so the
                // label must still hold the full text.
                whole = QString(label->text()).remove(QChar(0x200B)) == text;
            } else {
                // Index 1 is the long name, which the dialog may show elided; accepting must still
                // return it whole.
                w->findChild<QComboBox*>()->setCurrentIndex(1);
            }
            qobject_cast<QDialog*>(w)->accept();
        });
        if (items == 0) {
            ko::message_box box(QMessageBox::Warning, "Error", text);
            box.exec();
            // The box's own text() must stay the plain original, so the break marks live only in
            // the label.
            whole = whole && box.text() == text;
        } else {
            QStringList tracks{"Load all tracks", name + " (12 Points)", "Short (3 Points)"};
            // Pads the list to the row's item count; the three-item row needs no padding.
            while (tracks.size() < items)
                tracks << "Track";
            int index = -1;
            // The returned text must be the full, unelided item, and the index must confirm
            // position 1.
            whole = ko::input_get_item(nullptr, "Select track", "Choose", tracks, 0, false, nullptr, {}, Qt::ImhNone,
                                       &index) == tracks.at(1)
                && index == 1;
        }
        QVERIFY(fits && whole);
    }

    void input_numbers_and_texts()
    {
        bool ok = true;
        act_on_modal_later([](QWidget* w) {
            auto* dialog = qobject_cast<QInputDialog*>(w);
            // The step argument, 2, must reach the dialog's spin box.
            QCOMPARE(dialog->intStep(), 2);
            dialog->setIntValue(7);
            dialog->accept();
        });
        QCOMPARE(ko::input_get_int(nullptr, "N", "Number", 3, 1, 9, 2, &ok), 7);
        QVERIFY(ok);
        act_on_modal_later([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        // When rejected, the start value 3 is returned and ok is set false.
        QCOMPARE(ko::input_get_int(nullptr, "N", "Number", 3, 1, 9, 2, &ok), 3);
        QVERIFY(!ok);

        act_on_modal_later([](QWidget* w) {
            auto* dialog = qobject_cast<QInputDialog*>(w);
            // The multi-line helper must edit in a QPlainTextEdit so that the newline survives.
            QVERIFY(dialog->findChild<QPlainTextEdit*>());
            dialog->setTextValue("changed\ntext");
            dialog->accept();
        });
        QCOMPARE(ko::input_get_multi_line_text(nullptr, "M", "Text", "line 1\nline 2", &ok), QString("changed\ntext"));
        click_button_later("Cancel");
        // Cancel returns an empty string rather than the start text "start".
        QCOMPARE(ko::input_get_text(nullptr, "P", "Name", QLineEdit::Normal, "start", &ok), QString());
        QVERIFY(!ok);
    }

    void input_dialog_is_painted_dark()
    {
        QImage picture;
        QColor line_edit_colour;
        act_on_modal_later([&](QWidget* w) {
            picture = w->grab().toImage();
            const QImage edit_picture = w->findChild<QLineEdit*>()->grab().toImage();
            // The sample is taken at the centre column, two pixels down, inside the edit's frame.
            line_edit_colour = edit_picture.pixelColor(edit_picture.width() / 2, 2);
            qobject_cast<QDialog*>(w)->reject();
        });
        ko::input_get_text(nullptr, "P", "Name", QLineEdit::Normal, "");
        QVERIFY(colour_near(picture.pixelColor(1, 1), 47, 47, 47, 0));
        // The line edit must be darker than the dialog background; its colour name is printed on
        // failure.
        QVERIFY2(colour_near(line_edit_colour, 38, 38, 38, 0), qPrintable(line_edit_colour.name()));
    }
};

// The moc include is required because Q_OBJECT is declared in this source file.
QTEST_MAIN(test_message_box)
#include "test_message_box.moc"
