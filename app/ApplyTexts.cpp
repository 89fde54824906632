/*
 * Fills the application's windows with their texts from the bindings table. ApplyTexts walks the
 * forms in kForms order and hands each top-level window whose form name matches to ApplyTextsTo.
 * ApplyTextsTo applies every binding of that form to the window title or to a child found by
 * object name, and skips controls it cannot find. After the bindings, the custom board window gets
 * its density label recomputed. The main window gets its menu captions shortened and then its Alt
 * mnemonics marked, in that order, so each mark lands on a letter of the final caption.
 */
#include "app/ApplyTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cstring>
#include <string>

#include "core/FData.h"
#include "core/debuglog.h"
#include "settings/FCap.h"
#include "settings/languageapply.h"

namespace quorlet {

namespace {

// The same order as the bindings table: the main window last (its menu shortening measures).
const char* const kForms[] = {"TMult",           "TProgressBar",       "TAbout",
                              "TCounters",       "Tcustom_board_size", "Tdebug",
                              "TDebug_Command",  "THistory",           "TLocal_High_Scores",
                              "TOptions_window", "TFormula",           "TMain"};

// Without an object name the class name is used minus its namespace: "quorlet::THistory" has its
// last ':' at index 8, so mid(9) gives "THistory".
QString FormName(const QWidget* window) {
    if (!window->objectName().isEmpty()) return window->objectName();
    QString name = QString::fromLatin1(window->metaObject()->className());
    const int colon = name.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? name : name.mid(colon + 1);
}

// The first matching type wins; a control of none of these types keeps its text.
void SetCaption(QObject* control, const QString& text) {
    if (auto* menu = qobject_cast<QMenu*>(control))
        menu->setTitle(text);
    else if (auto* action = qobject_cast<QAction*>(control))
        action->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
}

// QAction is not a QWidget, so it needs its own branch before the widget fallback.
void SetHint(QObject* control, const QString& text) {
    if (auto* action = qobject_cast<QAction*>(control))
        action->setToolTip(text);
    else if (auto* widget = qobject_cast<QWidget*>(control))
        widget->setToolTip(text);
}

// Item `item` (from 1) of a page list; outlines count their items depth first.
void SetListItem(QObject* control, int item, const QString& text) {
    // Numbers below 1, or past the end of the control's items, change nothing.
    if (item < 1) return;
    if (auto* tree = qobject_cast<QTreeWidget*>(control)) {
        int n = 0;
        // The iterator visits items in pre-order: with A (children A1, A2) then B, item 3 is A2
        // and item 4 is B.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if (++n == item) {
                (*it)->setText(0, text);
                return;
            }
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
        // item() returns null past the end, so an out-of-range number is ignored.
        if (QListWidgetItem* entry = list->item(item - 1)) entry->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (item <= combo->count()) combo->setItemText(item - 1, text);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
        if (item <= tabs->count()) tabs->setTabText(item - 1, text);
    }
}

// A spin box gives its value as decimal text, a line edit its text; a missing field or any other
// type gives an empty string.
QString FieldText(QWidget* window, const char* name) {
    QObject* field = window->findChild<QObject*>(QString::fromLatin1(name));
    if (auto* spin = qobject_cast<QSpinBox*>(field)) return QString::number(spin->value());
    if (auto* edit = qobject_cast<QLineEdit*>(field)) return edit->text();
    return {};
}

// The label shows the mines' share of the board from the three fields; a window without lPercents
// is left alone.
void ApplyDensityLabel(QWidget* window) {
    auto* label = window->findChild<QLabel*>(QStringLiteral("lPercents"));
    if (!label) return;
    const std::string text = DensityText(FieldText(window, "edMines").trimmed().toStdString(),
                                         FieldText(window, "edWidth").trimmed().toStdString(),
                                         FieldText(window, "edHeight").trimmed().toStdString());
    label->setText(QString::fromStdString(text));
}

// A window that is not a QMainWindow uses its first QMenuBar child, and the window's current width
// is the space allowed.
void ShortenMainMenu(QWidget* window) {
    auto* main = qobject_cast<QMainWindow*>(window);
    ShortenMenuBar(main ? main->menuBar() : window->findChild<QMenuBar*>(),
                   window->findChild<QMenu*>(QStringLiteral("HelpMnu")),
                   window->findChild<QMenu*>(QStringLiteral("GameMnu")),
                   window->findChild<QMenu*>(QStringLiteral("OptionsMnu")), window->width());
}

// The menu bar's menus open with Alt and a letter of their captions: the first letter not yet
// taken, marked after the captions are set and shortened (a "&" in a text is shown as one).
void MarkMenuMnemonics(QWidget* window) {
    // Holds the lower-cased letters already used as mnemonics, so each menu gets a distinct one.
    QString taken;
    for (const char* name : {"GameMnu", "OptionsMnu", "HelpMnu"}) {
        auto* menu = window->findChild<QMenu*>(QString::fromLatin1(name));
        if (!menu) continue;
        QString title = menu->title();
        // Existing ampersands are doubled so they show literally, as in the header's note on "&".
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        for (qsizetype i = 0; i < title.size(); ++i) {
            const QChar c = title[i].toLower();
            // Skips non-alphanumerics, used letters, and a character right after an '&', so the
            // new mark never joins an escaped pair. Example: "Game", "Grid" give "&Game", "G&rid".
            if (!c.isLetterOrNumber() || taken.contains(c) || (i > 0 && title[i - 1] == QLatin1Char('&')))
                continue;
            taken += c;
            title.insert(i, QLatin1Char('&'));
            break;
        }
        // A title with no free letter is still set, with its ampersands doubled.
        menu->setTitle(title);
    }
}

} // namespace

// Removing an '&' shifts the next character to i, which the loop then steps past: "A&&B" becomes
// "A&B", and "&Game" becomes "Game".
QString MenuCaption(const QMenu* menu) {
    if (!menu) return {};
    QString text = menu->title();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('&')) text.remove(i, 1); // "&&" keeps one
    return text;
}

// The callback writes each candidate caption set into the menus and reports whether the bar's size
// hint fits availableWidth.
void ShortenMenuBar(QMenuBar* bar, QMenu* help, QMenu* game, QMenu* options, int availableWidth) {
    if (LastColumn >= 11 || !bar || !help || !game || !options) return;
    std::string helpText = help->title().toStdString();
    std::string gameText = game->title().toStdString();
    std::string optionsText = options->title().toStdString();
    ShortenMenuCaptions(helpText, gameText, optionsText, [&] {
        help->setTitle(QString::fromStdString(helpText));
        game->setTitle(QString::fromStdString(gameText));
        options->setTitle(QString::fromStdString(optionsText));
        return bar->sizeHint().width() <= availableWidth;
    });
}

void ApplyTextsTo(QWidget* window, const char* formName) {
    if (!window || !formName) return;
    for (const TTextBinding& b : TextBindings) {
        if (std::strcmp(b.window, formName) != 0) continue;
        // Looked up before the target is known; a DebugCaption binding ignores it.
        const QString text = QString::fromStdString(UIText(b.key));
        if (b.target == TTextTarget::Caption) {
            window->setWindowTitle(text);
            continue;
        }
        if (b.target == TTextTarget::DebugCaption) {
            window->setWindowTitle(QString::fromStdString(DebugLogCaption()));
            continue;
        }
        QObject* control = window->findChild<QObject*>(QString::fromLatin1(b.control));
        if (!control) continue;
        switch (b.target) {
        case TTextTarget::Text: SetCaption(control, text); break;
        case TTextTarget::UpperText: SetCaption(control, text.toUpper()); break;
        case TTextTarget::Hint: SetHint(control, text); break;
        case TTextTarget::ListItem: SetListItem(control, b.item, text); break;
        default: break;
        }
    }
    // Run after the bindings so the density label and the shortening see the new texts.
    if (std::strcmp(formName, "Tcustom_board_size") == 0) ApplyDensityLabel(window);
    if (std::strcmp(formName, "TMain") == 0) {
        ShortenMainMenu(window);
        MarkMenuMnemonics(window);
    }
}

void ApplyTexts() {
    // Forms are the outer loop so windows are handled in table order; a window whose form name is
    // not listed gets no texts.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const char* form : kForms)
        for (QWidget* window : windows)
            if (FormName(window) == QLatin1String(form)) ApplyTextsTo(window, form);
}

} // namespace quorlet
