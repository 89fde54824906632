/*
 * Shows DebugLogLines in a read-only plain-text view under a menu bar of five actions, kept
 * current through the DebugLogChanged hook. A change to the log marks the view stale and schedules
 * at most one rebuild per event-loop turn, and only while the window is shown; showEvent catches
 * up on changes made while it was hidden. Closing, by the Close action or by the frame, hides the
 * window rather than destroying it and re-enables and shows its opener. The save and font dialogs
 * are reached through replaceable function members.
 */
#include "app/Fdebug.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTimer>

#include "app/secondary.h"
#include "core/FData.h"
#include "core/clock.h"
#include "core/debuglog.h"
#include "core/sysinfo.h"
#include "core/uihooks.h"
#include "platform/session.h"
#include "settings/FCap.h"
#include "settings/options.h"
#include "stats/counters.h"

namespace quorlet {

namespace {

QString Text(const char* key) {
    return QString::fromStdString(UIText(key));
}

QString DefaultChooseSaveFile(QWidget* parent, const QString& folder, const QString& name) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDirectory(folder);
    dialog.selectFile(name);
    dialog.setNameFilters({QStringLiteral("Text Files (*.txt *.diz*)"), QStringLiteral("Any File (*)")});
    // A cancel or an empty selection gives an empty string, which SaveAsBtnClick takes as
    // cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

bool DefaultChooseFont(QWidget* parent, QFont& font) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, parent);
    // The caller's font changes only when the dialog is accepted.
    if (ok) font = chosen;
    return ok;
}

} // namespace

Tdebug::Tdebug(QWidget* opener, QWidget* parent) : QMainWindow(parent, kOwnedWindowFlags), opener_(opener) {
    // Dialog defaults that can be replaced after construction.
    ChooseSaveFile = [this](const QString& folder, const QString& name) {
        return DefaultChooseSaveFile(this, folder, name);
    };
    ChooseFont = [this](QFont& font) { return DefaultChooseFont(this, font); };

    dm = new QPlainTextEdit(this);
    dm->setObjectName(QStringLiteral("dm"));
    dm->setReadOnly(true);
    dm->setFrameShape(QFrame::NoFrame);
    dm->setLineWrapMode(QPlainTextEdit::NoWrap);
    dm->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    dm->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The view takes no focus, selection or context menu; eventFilter also drops its mouse and key
    // events.
    dm->setFocusPolicy(Qt::NoFocus);
    dm->setContextMenuPolicy(Qt::PreventContextMenu);
    dm->setTextInteractionFlags(Qt::NoTextInteraction);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(13);
    dm->setFont(font);
    dm->installEventFilter(this);
    // The viewport is filtered as well, because mouse events reach the viewport rather than the
    // editor.
    dm->viewport()->installEventFilter(this);
    setCentralWidget(dm);

    auto addItem = [this](QAction*& action, const char* name, void (Tdebug::*handler)(),
                          QList<QKeySequence> keys) {
        action = menuBar()->addAction(QString());
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        addAction(action); // shortcuts work while the menu bar is hidden too
        connect(action, &QAction::triggered, this, handler);
    };
    addItem(ClearBtn, "ClearBtn", &Tdebug::ClearBtnClick, {QKeySequence(Qt::CTRL | Qt::Key_N)});
    addItem(SaveAsBtn, "SaveAsBtn", &Tdebug::SaveAsBtnClick, {QKeySequence(Qt::CTRL | Qt::Key_S)});
    addItem(FontBtn, "FontBtn", &Tdebug::FontBtnClick, {});
    // Return and Enter both open the command box.
    addItem(CommandBtn, "CommandBtn", &Tdebug::CommandBtnClick,
            {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    addItem(CloseBtn, "CloseBtn", &Tdebug::CloseBtnClick, {QKeySequence(Qt::Key_Escape)});
    setFocusPolicy(Qt::StrongFocus);

    resize(640, 480);
    ApplyTexts();

    // Cleared again by the destructor, so later log changes no longer call into a destroyed
    // window.
    UiHooks.DebugLogChanged = [this] { LogChanged(); };
    // FormCreate: from here on the log keeps lines.
    LogStartupSystemReport(static_cast<uint64_t>(winId()), {}, DisplayKindText().toStdString());
    RefreshLog();
}

Tdebug::~Tdebug() {
    UiHooks.DebugLogChanged = nullptr;
    DebugWindowOn = 0;
}

void Tdebug::ApplyTexts() {
    setWindowTitle(QString::fromStdString(DebugLogCaption()));
    ClearBtn->setText(Text("0047"));
    SaveAsBtn->setText(Text("0048"));
    FontBtn->setText(Text("0049"));
    CommandBtn->setText(Text("0050"));
    CloseBtn->setText(Text("0051"));
}

void Tdebug::LogChanged() {
    setWindowTitle(QString::fromStdString(DebugLogCaption()));
    // Marked stale even while hidden, so that showEvent rebuilds the view.
    stale_ = true;
    // Rebuilding the memo for every line of a burst is slow: once per event-loop turn, and only
    // while the window is shown.
    if (!isVisible() || refreshPending_) return;
    refreshPending_ = true;
    // With this as the timer's context, the queued rebuild is dropped if the window is destroyed
    // first.
    QTimer::singleShot(0, this, [this] {
        refreshPending_ = false;
        // RefreshLog may already have run in between, for example from showEvent, and a second
        // rebuild is then skipped.
        if (stale_) RefreshLog();
    });
}

void Tdebug::RefreshLog() {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(DebugLogLines.size()));
    for (const auto& line : DebugLogLines)
        lines << QString::fromStdString(line);
    dm->setPlainText(lines.join(QLatin1Char('\n')));
    setWindowTitle(QString::fromStdString(DebugLogCaption()));
    stale_ = false;
}

void Tdebug::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (stale_) RefreshLog();
}

void Tdebug::ClearBtnClick() {
    ClearDebugLog();
}

void Tdebug::SaveAsBtnClick() {
    // With an empty log no dialog opens.
    if (DebugLogLines.empty()) return;
    const QString path =
        ChooseSaveFile(QString::fromStdString(Options.LastPath), QString::fromStdString(DebugLogSaveName()));
    if (path.isEmpty()) return;
    SaveDebugLogAs(path.toStdString());
}

void Tdebug::FontBtnClick() {
    QFont font = dm->font();
    if (!ChooseFont(font)) return;
    // The log offers sizes 7 to 36 and no style choice.
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    // pointSize is not positive for a font sized in pixels, and the pixel size is used then; for
    // example 40 becomes 36 and 5 becomes 7, both set as point sizes.
    const int size = font.pointSize() > 0 ? font.pointSize() : font.pixelSize();
    if (size < 7 || size > 36) font.setPointSize(size < 7 ? 7 : 36);
    dm->setFont(font);
}

void Tdebug::CommandBtnClick() {
    // The command box places and shows itself, and disables this window.
    if (UiHooks.ShowDebugCommandWindow) UiHooks.ShowDebugCommandWindow();
}

void Tdebug::ReturnToOpener() {
    if (!opener_) return;
    opener_->setEnabled(true);
    opener_->show();
}

void Tdebug::CloseBtnClick() {
    // Stops the clock, gives the opener back, starts a new game and hides the log, then shows or
    // hides the counters according to the option.
    StopGameClock();
    ReturnToOpener();
    if (UiHooks.NewGame) UiHooks.NewGame();
    hide();
    if (Options.doShowCounters)
        ShowCountersWindow();
    else
        HideCountersWindow();
}

void Tdebug::closeEvent(QCloseEvent* event) {
    ReturnToOpener();
    if (Options.doShowCounters) ShowCountersWindow();
    hide();
    event->ignore(); // the window lives for the whole run
}

bool Tdebug::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dm || watched == dm->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::ContextMenu:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // The memo takes no selection, menu or keys.
            if (dm->hasFocus()) setFocus();
            return true;
        default: break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace quorlet
