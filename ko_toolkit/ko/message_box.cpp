/*
 * Builds dark message boxes and runs them modally. The static helpers construct a box on the
 * stack, add standard buttons through set_buttons, optionally relabel them and return what
 * exec_logged maps the click to. While the box is shown and sized, showEvent swaps plain text for
 * a copy with zero-width spaces inside runs too wide for the label, and exec puts the given text
 * back once the box closes, so text() and the log see the caller's text.
 */
#include "ko/message_box.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <QTextDocument>

namespace ko {

bool message_box::log_enabled = false;

namespace {

// Set on the whole box in the constructor, so every child widget, buttons included, gets the dark
// colors; the button images keep a 3-pixel edge and stretch their middle.
const char* const box_style =
    "QWidget{background-color:rgb(47,47,47);color:rgb(198,213,210);}"
    "QAbstractButton{padding-left:0.5em;padding-right:0.5em;padding-top:0.5ex;padding-bottom:0.25ex;"
    "border-style:none;border-width:3px;border-image:url(:/gui/button/dark_normal.png) 3 stretch;}"
    "QAbstractButton:pressed{border-style:none;border-width:3px;"
    "border-image:url(:/gui/button/dark_pressed.png) 3 stretch;}"
    "QAbstractButton:hover{color:#f0f0f0;}"
    "QAbstractButton:disabled{color:rgba(129,136,133,50%);}";

// Applied only to the icon label, which set_buttons finds by Qt's own object name; without a match
// it stays on the box's sheet.
const char* const icon_label_style = "background: none; background-color: rgb(47,47,47); color: rgb(184,196,191);";

// Zero width space: a place where a line may break, not drawn.
const QChar break_opportunity(0x200B);

// The text with a break opportunity between the characters (graphemes) of
// each run between the places where a line may break that is wider than
// room: QLabel wraps lines only at those places, and a run wider than the
// label is cut off at its edge.
QString with_break_opportunities(const QString& text, const QFontMetrics& metrics, int room)
{
    QString shown;
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    // Walks the text run by run between line-break boundaries; each run is either copied whole or
    // split into graphemes.
    for (int from = 0, to = 0; from < text.size(); from = to) {
        // toNextBoundary gives -1 past the last boundary, and qMax keeps each step at least one
        // character long, so the loop always advances.
        to = qMax(lines.toNextBoundary(), from + 1);
        const QString run = text.mid(from, to - from);
        int drawn = run.size(); // a line's trailing blanks take no room
        while (drawn > 0 && run.at(drawn - 1).isSpace())
            --drawn;
        // Example: a run "abc " whose "abc" fits is copied whole, trailing blank included; a run
        // "abcdef" wider than room becomes "a", "b", … "f" joined by five zero-width spaces.
        if (metrics.horizontalAdvance(run.left(drawn)) <= room) {
            shown += run;
            continue;
        }
        // Splitting by grapheme keeps a surrogate pair or a base letter with its combining marks
        // together.
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, run);
        for (int start = 0, end = 0; start < run.size(); start = end) {
            end = qMax(graphemes.toNextBoundary(), start + 1);
            // No break before the first grapheme, so the run still joins the text before it
            // without a new break point.
            if (start > 0)
                shown += break_opportunity;
            shown += run.midRef(start, end - start);
        }
    }
    return shown;
}

} // namespace

// Qt::MSWindowsFixedSizeDialogHint keeps the dialog at a fixed size on Windows.
message_box::message_box(QMessageBox::Icon icon, const QString& title, const QString& text,
                         QMessageBox::StandardButtons buttons, QWidget* parent)
    : QMessageBox(icon, title, text, buttons, parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setStyleSheet(QString::fromLatin1(box_style));
}

void message_box::set_buttons(QMessageBox::StandardButtons buttons, QMessageBox::StandardButton default_button)
{
    if (auto* icon_label = findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
        icon_label->setStyleSheet(QString::fromLatin1(icon_label_style));
    auto* button_box = findChild<QDialogButtonBox*>();

    // Steps through single flag bits from Ok up to RestoreDefaults, so buttons are added in
    // ascending enum order whatever order the caller named them in.
    for (unsigned bit = QMessageBox::Ok; bit <= QMessageBox::RestoreDefaults; bit <<= 1) {
        if (!(buttons & bit))
            continue;
        const auto which = static_cast<QMessageBox::StandardButton>(bit);
        QPushButton* button = addButton(which);
        // Once any default is set, later buttons leave it alone; with NoButton the first
        // accept-role button wins. Example: Ok|Cancel makes Ok the default. Yes and No carry the
        // Yes and No roles, not the accept role, so Yes|No with NoButton gets no default here.
        if (!button || defaultButton())
            continue;
        if (default_button == which)
            setDefaultButton(button);
        else if (default_button == QMessageBox::NoButton && button_box
                 && button_box->buttonRole(button) == QDialogButtonBox::AcceptRole)
            setDefaultButton(button);
    }
}

int message_box::exec()
{
    const QString given = text();
    const int result = QMessageBox::exec();
    // showEvent may have left the broken-up copy in place; setting it back only when it differs
    // avoids a needless relayout.
    if (text() != given)
        setText(given);
    return result;
}

void message_box::showEvent(QShowEvent* event)
{
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QString given = text();
    // Rich text is left alone, since zero-width spaces would land inside its tags.
    const bool plain = textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(given));
    if (label && plain) {
        // QMessageBox sizes itself only while visible, as it is now: its
        // label gets the room it can have.
        setText(given);
        const QString shown = with_break_opportunities(given, label->fontMetrics(), label->contentsRect().width());
        // Text whose runs all fit is kept as is, and the label stays selectable.
        if (shown != given) {
            setText(shown);
            // Selected and copied, the text would carry the breaks along.
            label->setTextInteractionFlags(label->textInteractionFlags()
                                           & ~(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard));
        }
    }
    QMessageBox::showEvent(event);
}

QMessageBox::StandardButton message_box::exec_logged()
{
    const int result = exec();
    QAbstractButton* clicked = clickedButton();
    if (log_enabled) {
        // A box closed with no clicked button is logged as "Cancel", matching what is returned
        // below.
        const QByteArray button_text =
            (result == -1 || !clicked) ? QByteArray("Cancel") : clicked->text().toUtf8();
        qDebug("MessageBox \"%s\" \"%s\": %s", windowTitle().toUtf8().constData(), text().toUtf8().constData(),
               button_text.constData());
    }
    if (result == -1 || !clicked)
        return QMessageBox::Cancel;
    // The click is mapped by button identity, so relabelled buttons still return their standard
    // value.
    return standardButton(clicked);
}

void message_box::set_button_text(QMessageBox::StandardButton which, const QString& text)
{
    // button() finds only buttons already added, so a relabel must follow set_buttons; for a
    // button the box lacks nothing happens.
    if (QAbstractButton* b = button(which))
        b->setText(text);
}

QMessageBox::StandardButton message_box::show(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                              const QString& text, QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton default_button)
{
    // The constructor gets NoButton so that set_buttons alone adds the buttons and picks the
    // default.
    message_box box(icon, title, text, QMessageBox::NoButton, parent);
    box.set_buttons(buttons, default_button);
    return box.exec_logged();
}

// information, question, warning and critical differ only in the icon they pass to show.
QMessageBox::StandardButton message_box::information(QWidget* parent, const QString& title, const QString& text,
                                                     QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton default_button)
{
    return show(parent, QMessageBox::Information, title, text, buttons, default_button);
}

QMessageBox::StandardButton message_box::question(QWidget* parent, const QString& title, const QString& text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton default_button)
{
    return show(parent, QMessageBox::Question, title, text, buttons, default_button);
}

QMessageBox::StandardButton message_box::warning(QWidget* parent, const QString& title, const QString& text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton default_button)
{
    return show(parent, QMessageBox::Warning, title, text, buttons, default_button);
}

QMessageBox::StandardButton message_box::critical(QWidget* parent, const QString& title, const QString& text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton default_button)
{
    return show(parent, QMessageBox::Critical, title, text, buttons, default_button);
}

QMessageBox::StandardButton message_box::question_yes_no(QWidget* parent, const QString& title, const QString& text,
                                                         const QString& yes_text, const QString& no_text,
                                                         QMessageBox::StandardButton default_button)
{
    message_box box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    box.set_buttons(QMessageBox::Yes | QMessageBox::No, default_button);
    // Relabelling comes after set_buttons, which has created Yes and No; the returned value is
    // still Yes or No whatever the labels say.
    box.set_button_text(QMessageBox::Yes, yes_text);
    box.set_button_text(QMessageBox::No, no_text);
    return box.exec_logged();
}

QMessageBox::StandardButton message_box::question_yes_no_cancel(QWidget* parent, const QString& title,
                                                                const QString& text, const QString& yes_text,
                                                                const QString& no_text, const QString& cancel_text,
                                                                QMessageBox::StandardButton default_button)
{
    message_box box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    // Cancel is added last in flag order and, being no accept-role button, is never picked as the
    // default when NoButton is given.
    box.set_buttons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, default_button);
    box.set_button_text(QMessageBox::Yes, yes_text);
    box.set_button_text(QMessageBox::No, no_text);
    box.set_button_text(QMessageBox::Cancel, cancel_text);
    return box.exec_logged();
}

QMessageBox::StandardButton message_box::question_yes_no_all(QWidget* parent, const QString& title,
                                                             const QString& text, const QString& yes_text,
                                                             const QString& no_text, const QString& yes_to_all_text,
                                                             const QString& no_to_all_text,
                                                             QMessageBox::StandardButton default_button)
{
    message_box box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    // All four buttons are added before the relabelling below; YesToAll and NoToAll keep their
    // standard identity for the return value.
    box.set_buttons(QMessageBox::Yes | QMessageBox::No | QMessageBox::YesToAll | QMessageBox::NoToAll,
                    default_button);
    box.set_button_text(QMessageBox::Yes, yes_text);
    box.set_button_text(QMessageBox::No, no_text);
    box.set_button_text(QMessageBox::YesToAll, yes_to_all_text);
    box.set_button_text(QMessageBox::NoToAll, no_to_all_text);
    return box.exec_logged();
}

QMessageBox::StandardButton message_box::critical_yes_no(QWidget* parent, const QString& title, const QString& text,
                                                         const QString& yes_text, const QString& no_text,
                                                         QMessageBox::StandardButton default_button)
{
    // Same steps as question_yes_no, with the critical icon.
    message_box box(QMessageBox::Critical, title, text, QMessageBox::NoButton, parent);
    box.set_buttons(QMessageBox::Yes | QMessageBox::No, default_button);
    box.set_button_text(QMessageBox::Yes, yes_text);
    box.set_button_text(QMessageBox::No, no_text);
    return box.exec_logged();
}

} // namespace ko
