#include "ko/input_dialog.h"

#include "ko/dark_style.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QScreen>
#include <QStringListModel>
#include <QStyleOptionComboBox>

#include <cmath>
#include <vector>

namespace ko {

bool input_dialog_flat_style = false;

namespace {

const char* const framed_style =
    "QWidget{background-image:none;border-image:none;background-color:rgb(47,47,47);color:rgb(198,213,210);}"
    "QPushButton{padding-left:0.5em;padding-right:0.5em;padding-top:0.5ex;padding-bottom:0.25ex;"
    "border-style:none;border-width:3px;border-image:url(:/gui/button/dark_normal.png) 3 stretch;}"
    "QPushButton:pressed{border-style:none;border-width:3px;"
    "border-image:url(:/gui/button/dark_pressed.png) 3 stretch;}"
    "QPushButton:hover{color:#f0f0f0;}"
    "QPushButton:disabled{color:rgba(129,136,133,50%);}"
    "QLineEdit{border:1px solid rgb(99,99,99);background-color:rgb(38,38,38);}"
    "QComboBox{padding-left:0.2em;margin-top:0px;margin-bottom:0px;outline:none;font-size:12px;"
    "background-color:rgb(36,36,36);border:1px solid rgb(99,99,99);"
    "selection-background-color:rgb(200,210,200);selection-color:#000;}"
    "QComboBox QAbstractItemView{outline:none;background-color:rgb(36,36,36);border:1px solid rgb(99,99,99);"
    "selection-background-color:rgb(200,210,200);selection-color:#000;}"
    "QComboBox QAbstractItemView::item{padding-left:0.5em;}"
    "QComboBox::drop-down{border:none;border-left:1px solid rgb(99,99,99);}"
    "QComboBox::down-arrow{image:url(:/gui/combobox/arrow.png);width:20px;}";

const char* const flat_style =
    "QWidget{background-image:none;border-image:none;background-color:rgb(47,47,47);color:rgb(198,213,210);}"
    "QPushButton{padding-left:0.5em;padding-right:0.5em;padding-top:0.5ex;padding-bottom:0.25ex;"
    "border:none;border-image:none;}"
    "QPushButton:pressed{border:none;border-image:none;}"
    "QPushButton:hover{color:#f0f0f0;}"
    "QPushButton:disabled{color:rgba(129,136,133,50%);}"
    "QLineEdit{background-color:rgb(38,38,38);color:rgb(220,220,220);border:none;"
    "selection-background-color:rgb(198,213,210);selection-color:#000;}"
    "QComboBox{padding-left:0.2em;margin-top:0px;margin-bottom:0px;outline:none;font-size:12px;"
    "background-color:rgb(36,36,36);border:none;color:rgb(160,160,160);"
    "selection-background-color:rgb(200,210,200);selection-color:#000;}"
    "QComboBox QAbstractItemView{outline:none;background-color:rgb(36,36,36);border:none;color:rgb(198,213,210);"
    "selection-background-color:rgb(200,210,200);selection-color:#000;}"
    "QComboBox QAbstractItemView::item{padding-left:0.5em;}"
    "QComboBox::drop-down{border:none;}"
    "QComboBox::down-arrow{image:url(:/gui/combobox/arrow.png);width:20px;}";

// Lists longer than this cost the combo box time with every item (its size
// hint measures each text, its list view lays out each row, its menu-like
// popup does both again): see set_items and set_list_popup.
constexpr int long_list = 1000;

// Widths of texts as the sums of their characters' advances, each character
// measured once: no text is shaped.
class text_widths {
public:
    explicit text_widths(const QFontMetrics& metrics) : metrics(metrics), advance(0x10000, -1) {}

    int of(const QString& text) const
    {
        int width = 0;
        for (const QChar c : text) {
            int& a = advance[c.unicode()];
            if (a < 0)
                a = metrics.horizontalAdvance(c);
            width += a;
        }
        return width;
    }

    const QFontMetrics metrics;

private:
    mutable std::vector<int> advance;
};

// The dialog's items as a list model over the texts. A text wider than room
// is shown elided in the middle, so that neither the combo box nor its
// popup is wider than the screen; what an editable box edits (the edit
// role) is the whole text. Only the texts shown are elided.
class fitted_items : public QStringListModel {
public:
    fitted_items(const QStringList& items, const QFontMetrics& metrics, QObject* parent)
        : QStringListModel(items, parent), widths(metrics)
    {
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const QVariant value = QStringListModel::data(index, role);
        if (role != Qt::DisplayRole || widths.of(value.toString()) <= room)
            return value;
        return widths.metrics.elidedText(value.toString(), Qt::ElideMiddle, room);
    }

    const text_widths widths;
    int room = 0;
};

// Gives the combo box a popup that is a plain list (as on Windows), which
// lays out only the rows it shows, in rows of one height, and elides a text
// to its rows' width: the menu-like popup lays out every row, shaping every
// text, and cuts a text off at its edge.
void set_list_popup(QComboBox* combo)
{
    combo->setStyleSheet(QStringLiteral("QComboBox{combobox-popup:0;}"));
    if (auto* view = qobject_cast<QListView*>(combo->view())) {
        view->setUniformItemSizes(true);
        // Made for the menu-like popup, which scrolls by arrows.
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
}

// Gives the dialog's combo box the items. The box is as wide as the widest
// text, or as the available width of the parent's screen leaves beside the
// dialog's frame and margins and the box's frame and arrow; wider texts are
// elided to that. A label wider than the screen leaves wraps.
void set_items(QInputDialog& dialog, const QStringList& items)
{
    dialog.setComboBoxItems(items.mid(0, 1)); // makes the combo box the dialog's input
    auto* combo = dialog.findChild<QComboBox*>();
    combo->ensurePolished();
    const QWidget* parent = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // The frame of a window, as around the parent, and the margins of the
    // layout the dialog makes when it is shown.
    const QStyle* style = dialog.style();
    const int decoration = parent ? parent->frameGeometry().width() - parent->width() : 0;
    const int width = screen->availableGeometry().width() - decoration
        - style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, &dialog)
        - style->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, &dialog);
    QStyleOptionComboBox option;
    option.initFrom(combo);
    const int box_frame = combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(0, 0), combo).width();

    auto* model = new fitted_items(items, combo->fontMetrics(), combo);
    int widest = 0;
    for (const QString& text : items)
        widest = qMax(widest, model->widths.of(text));
    // Sized by a number of X wide characters and the room of an icon, which
    // the text takes when there is none: no text is measured again.
    const int icon = combo->iconSize().width() + 4;
    const int x = qMax(1, model->widths.metrics.horizontalAdvance(QLatin1Char('X')));
    const int wanted = int(std::ceil(double(widest) / x));
    const int length = qMin(wanted, qMax(0, width - box_frame - icon) / x);
    model->room = length * x + icon;
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(length);
    if (items.size() > long_list || length < wanted)
        set_list_popup(combo);
    combo->setModel(model);

    auto* label = dialog.findChild<QLabel*>();
    if (label && label->sizeHint().width() > width)
        label->setWordWrap(true);
}

bool run(QInputDialog& dialog, bool* ok)
{
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (ok)
        *ok = accepted;
    return accepted;
}

} // namespace

void input_dialog_style(QInputDialog* dialog)
{
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    dialog->setStyleSheet(QString::fromLatin1(input_dialog_flat_style ? flat_style : framed_style)
                          + dark_tooltip_rule() + fusion_vertical_scrollbar_sheet());
}

double input_get_double(QWidget* parent, const QString& title, const QString& label, double value, double min,
                        double max, int decimals, bool* ok, Qt::WindowFlags flags)
{
    QInputDialog dialog(parent, flags);
    input_dialog_style(&dialog);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setDoubleDecimals(decimals);
    dialog.setDoubleRange(min, max);
    dialog.setDoubleValue(value);
    return run(dialog, ok) ? dialog.doubleValue() : value;
}

int input_get_int(QWidget* parent, const QString& title, const QString& label, int value, int min, int max, int step,
                  bool* ok, Qt::WindowFlags flags)
{
    QInputDialog dialog(parent, flags);
    input_dialog_style(&dialog);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setIntRange(min, max);
    dialog.setIntValue(value);
    dialog.setIntStep(step);
    return run(dialog, ok) ? dialog.intValue() : value;
}

QString input_get_item(QWidget* parent, const QString& title, const QString& label, const QStringList& items,
                       int current, bool editable, bool* ok, Qt::WindowFlags flags, Qt::InputMethodHints hints,
                       int* index)
{
    const bool in_list = current >= 0 && current < items.size();
    const QString start = in_list ? items.at(current) : QString();
    QInputDialog dialog(parent, flags);
    input_dialog_style(&dialog);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    set_items(dialog, items);
    // By place: the shown text can be elided, and texts can repeat.
    if (in_list)
        dialog.findChild<QComboBox*>()->setCurrentIndex(current);
    else
        dialog.setTextValue(start);
    dialog.setComboBoxEditable(editable);
    dialog.setInputMethodHints(hints);
    if (!run(dialog, ok)) {
        if (index)
            *index = in_list ? current : -1;
        return start;
    }
    // The combo box knows which of several equal texts was picked, and
    // gives it whole (its shown text can be elided); a text typed into an
    // editable one is looked up.
    QString text = dialog.textValue();
    const int picked = dialog.findChild<QComboBox*>()->currentIndex();
    const bool is_picked = picked >= 0 && picked < items.size() && (!editable || items.at(picked) == text);
    if (is_picked)
        text = items.at(picked);
    if (index)
        *index = is_picked ? picked : items.indexOf(text);
    return text;
}

QString input_get_multi_line_text(QWidget* parent, const QString& title, const QString& label, const QString& text,
                                  bool* ok, Qt::WindowFlags flags, Qt::InputMethodHints hints)
{
    QInputDialog dialog(parent, flags);
    input_dialog_style(&dialog);
    dialog.setOptions(QInputDialog::UsePlainTextEditForTextInput);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(text);
    dialog.setInputMethodHints(hints);
    return run(dialog, ok) ? dialog.textValue() : QString();
}

QString input_get_text(QWidget* parent, const QString& title, const QString& label, QLineEdit::EchoMode echo_mode,
                       const QString& text, bool* ok, Qt::WindowFlags flags, Qt::InputMethodHints hints,
                       const QString& ok_text, const QString& cancel_text)
{
    QInputDialog dialog(parent, flags);
    input_dialog_style(&dialog);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(text);
    dialog.setTextEchoMode(echo_mode);
    dialog.setInputMethodHints(hints);
    if (!ok_text.isEmpty())
        dialog.setOkButtonText(ok_text);
    if (!cancel_text.isEmpty())
        dialog.setCancelButtonText(cancel_text);
    return run(dialog, ok) ? dialog.textValue() : QString();
}

} // namespace ko
