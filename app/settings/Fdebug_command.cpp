/*
 * A small always-on-top tool window for typing debug commands: an editable combo box listing
 * kDebugCommands, plus an OK button. The UiHooks hook opens it through ShowBox, which disables the
 * debug window while the box is up. OK, Enter and Escape all stop the game clock, re-enable the
 * debug window, hide the box and pass the typed text to RunDebugCommand. A window-manager close
 * hides the box without running anything. While the user types, CompleteDebugCommand fills in the
 * rest of a command, and Backspace goes through DebugCommandBackspace, so the key handling and the
 * completion share the line edit's text, caret and selection.
 */
#include "app/settings/Fdebug_command.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

#include "app/secondary.h"
#include "core/FData.h"
#include "core/clock.h"
#include "core/debuglog.h"
#include "core/uihooks.h"
#include "settings/FCap.h"
#include "settings/debugcommand.h"
#include "settings/options.h"

namespace quorlet {

// debugWindow may be null; ShowBox and ReturnToDebugWindow then skip every step that touches it.
TDebug_Command::TDebug_Command(QWidget* debugWindow, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), debugWindow_(debugWindow) {
    setObjectName(QStringLiteral("TDebug_Command"));
    dc = new QComboBox(this);
    dc->setObjectName(QStringLiteral("dc"));
    dc->setEditable(true);
    // NoInsert keeps run commands out of the list, so it always holds just kDebugCommands.
    dc->setInsertPolicy(QComboBox::NoInsert);
    // Completion is the box's own type-ahead, not Qt's.
    dc->setCompleter(nullptr);
    dc->setFixedWidth(249);
    for (const char* name : kDebugCommands)
        dc->addItem(QString::fromLatin1(name));
    // With no item selected and empty edit text, the box opens blank instead of showing the first
    // command.
    dc->setCurrentIndex(-1);
    dc->setEditText(QString());
    OKbtn = new QToolButton(this);
    OKbtn->setObjectName(QStringLiteral("OKbtn"));
    OKbtn->setText(QStringLiteral("OK"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 6, 6, 6);
    row->addWidget(dc);
    row->addWidget(OKbtn);
    ExitBtn = new QAction(QStringLiteral("q"), this);
    ExitBtn->setObjectName(QStringLiteral("ExitBtn"));
    ExitBtn->setShortcut(QKeySequence(Qt::Key_Escape));
    ExitBtn->setShortcutContext(Qt::WindowShortcut);
    addAction(ExitBtn);
    setFixedSize(312, 38);

    connect(OKbtn, &QToolButton::clicked, this, [this] { OKbtnClick(); });
    connect(ExitBtn, &QAction::triggered, this, [this] { ExitBtnClick(); });
    connect(dc, &QComboBox::editTextChanged, this, [this](const QString& text) { dcChange(text); });
    // The combo box holds the focus and hands its keys to the line edit directly, past any
    // filter there: the keys are caught on the combo box (and on the edit, should it get focus).
    dc->installEventFilter(this);
    dc->lineEdit()->installEventFilter(this);

    // FormCreate: the caption (ApplyTexts sets it again when the texts change).
    setWindowTitle(QString::fromStdString(UIText("0055")));
    // The destructor clears this hook, so nothing can call ShowBox on a destroyed window.
    UiHooks.ShowDebugCommandWindow = [this] { ShowBox(); };
}

TDebug_Command::~TDebug_Command() {
    UiHooks.ShowDebugCommandWindow = nullptr;
}

void TDebug_Command::ShowBox() {
    try {
        CenterFormOn(this, debugWindow_);
        KeepInFrontOf(this, debugWindow_);
        show();
        raise();
        activateWindow();
        dc->setFocus();
        // The debug window stays disabled until ReturnToDebugWindow runs, from either OK or
        // closing the box.
        if (debugWindow_) debugWindow_->setEnabled(false);
    } catch (...) {
        DebugLog("#debug command box not shown");
    }
}

void TDebug_Command::ReturnToDebugWindow() {
    if (!debugWindow_) return;
    debugWindow_->setEnabled(true);
    debugWindow_->show();
}

void TDebug_Command::OKbtnClick() {
    try {
        // The box is hidden and the debug window restored before the command runs, so the command
        // acts with the log window showing. The text is read only after that, from the combo box.
        StopGameClock();
        ReturnToDebugWindow();
        hide();
        const std::string text = dc->currentText().toStdString();
        RunDebugCommand(text);
        // The blocker keeps the clearing from reaching dcChange, which would otherwise try to
        // complete the empty text.
        const QSignalBlocker quiet(dc);
        dc->setEditText(QString());
    } catch (...) {
        DebugLog("#debug command failed");
    }
}

// Signals are blocked so that setting the text does not re-enter dcChange. With caret 3 and
// selected 5, characters 3 to 7 are selected, and typing replaces the filled-in tail.
void TDebug_Command::ShowCompletion(const std::string& text, std::size_t caret, std::size_t selected) {
    QLineEdit* edit = dc->lineEdit();
    const QSignalBlocker quiet(dc);
    edit->setText(QString::fromStdString(text));
    if (selected > 0)
        edit->setSelection(static_cast<int>(caret), static_cast<int>(selected));
    else
        edit->setCursorPosition(static_cast<int>(caret));
}

void TDebug_Command::dcChange(const QString& text) {
    // When there is nothing to complete, the text is left as the user typed it.
    if (const auto done = CompleteDebugCommand(text.toStdString()))
        ShowCompletion(done->text, done->caret, done->selected);
}

// Returns true when the key is consumed. Other keys return false and edit the text normally. With
// a selection, the caret counts from its start, so the filled-in tail is treated as not yet typed.
bool TDebug_Command::dcKeyDown(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        OKbtnClick();
        return true;
    }
    if (key != Qt::Key_Backspace) return false;
    QLineEdit* edit = dc->lineEdit();
    const int caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const TCompletion c = DebugCommandBackspace(edit->text().toStdString(), static_cast<std::size_t>(caret));
    ShowCompletion(c.text, c.caret, c.selected);
    return true;
}

// Escape and the q action run the typed command as OK does.
void TDebug_Command::ExitBtnClick() {
    OKbtnClick();
}

void TDebug_Command::closeEvent(QCloseEvent* event) {
    // Closed by the window manager: back to the log, nothing runs.
    ReturnToDebugWindow();
    hide();
    event->accept();
}

bool TDebug_Command::eventFilter(QObject* watched, QEvent* event) {
    // Escape is checked first, because dcKeyDown does not handle it.
    if ((watched == dc || watched == dc->lineEdit()) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            ExitBtnClick();
            return true;
        }
        if (dcKeyDown(key->key())) return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quorlet
