/*
 * Builds the options window: an outline on the left picks which page is shown, with Default, Reset
 * Page, Cancel and Apply under the pages. The transfer code (LoadOptionsControls, OptionsApply,
 * OptionsCancel, OptionsEscape, OptionsDefault, RestoreOptionsSnapshot) reads and writes the
 * controls through the by-name accessors Checked, Value, Text, Index and their setters. Those
 * accessors find children through Control, which throws std::runtime_error when a name is missing,
 * and all of these calls share `snapshot_`. Every signal handler runs through Guarded, so its
 * exceptions are logged. FormCreate sets the UiHooks and OptionsWindowCreated, and the destructor
 * clears them. ShowOnPage selects a page, loads the values, sizes and centres the window and shows
 * it with the main window disabled.
 */
#include "app/settings/FOptions.h"
#include "settings/optionsmap.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTreeWidget>

#include <algorithm>
#include <stdexcept>

#include "app/ApplyTexts.h"
#include "app/FMain.h"
#include "app/messagebox.h"
#include "app/secondary.h"
#include "core/FData.h"
#include "core/autosave.h"
#include "core/debuglog.h"
#include "core/shell.h"
#include "platform/session.h"
#include "settings/FCap.h"
#include "settings/countries.h"
#include "settings/fileassoc.h"
#include "stats/counters.h"

namespace quorlet {

namespace {

// In outline order: entry i is page i+1 for ShowPage and CurrentPage, so this list and Pages must
// keep the same order.
constexpr const char* kOutline[TOptions_window::kPageCount] = {
    "User",       "Game Style",  "Cheat Mode", "System",     "Language",
    "Automation", "Multiplayer", "Counters",   "IRC Script", "Mouse Chart"};

const QString kTextFilter = QStringLiteral("Text Files (TXT) (*.TXT *.txt);;Any File (*)");

const char* const kDesktopPlacesWindows =
    "The desktop places the windows in this session (Wayland): Minesweeper Quorlet cannot move them.";
const char* const kPointerNotMovable =
    "The desktop does not let a program hold the mouse pointer in this session "
    "(Wayland): Clip Cursor to the Board has no effect here.";

// "\r\n" is replaced before a lone '\r'. In the other order, "a\r\nb" would become "a\n\nb".
// Worked through: "a\r\nb\rc" becomes "a\nb\nc".
QString MemoToQt(const std::string& text) {
    QString q = QString::fromStdString(text);
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    q.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return q;
}

// The reverse of MemoToQt for text without '\r': "a\nb" goes back as "a\r\nb".
std::string MemoFromQt(const QString& text) {
    QString q = text;
    q.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return q.toStdString();
}

// Returns the first chosen file, or an empty string when the dialog is cancelled or nothing is
// chosen. A name typed without a suffix gets ".txt".
QString FileDialog(QWidget* parent, const QString& folder, bool save) {
    QFileDialog dialog(parent, QString(), folder, kTextFilter);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Our own overwrite question follows, with its own answer.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

// Every handler guards itself: nothing may leave a Qt slot.
template <typename Sender, typename Signal>
void Guarded(TOptions_window* window, Sender* sender, Signal signal, void (TOptions_window::*handler)()) {
    // Exceptions are logged and swallowed, never rethrown, so a failing handler leaves the window
    // open and working.
    QObject::connect(sender, signal, window, [window, handler] {
        try {
            (window->*handler)();
        } catch (const std::exception& e) {
            DebugLog(std::string("#options window: ") + e.what());
        } catch (...) {
            DebugLog("#options window: unknown failure");
        }
    });
}

} // namespace

// The three members are replaceable and are set before FormCreate. Ask is true only for Yes; Esc
// or closing the box counts as No.
TOptions_window::TOptions_window(QWidget* parent) : QWidget(parent, kOwnedWindowFlags) {
    setObjectName(QStringLiteral("TOptions_window"));
    Ask = [this](const QString& question) {
        return AskMessageBox(this, QMessageBox::Question, QCoreApplication::applicationName(), question,
                             QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    ChooseSaveFile = [this](const QString& folder) { return FileDialog(this, folder, true); };
    ChooseOpenFile = [this](const QString& folder) { return FileDialog(this, folder, false); };
    FormCreate();
}

TOptions_window::~TOptions_window() {
    // LoadOptionsWindow does nothing while this flag is 0.
    OptionsWindowCreated = 0;
    UiHooks.ShowOptionsWindow = nullptr;
    UiHooks.LoadOptionsWindow = nullptr;
    UiHooks.AppendTemplateLine = nullptr;
}

void TOptions_window::FormCreate() {
    // Set first: LoadOptionsWindow, called later in this method, returns at once while the flag is
    // 0.
    OptionsWindowCreated = 1;
    PageSeL = new QTreeWidget(this);
    PageSeL->setObjectName(QStringLiteral("PageSeL"));
    PageSeL->setHeaderHidden(true);
    PageSeL->setRootIsDecorated(false);
    PageSeL->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A first geometry only; FitPages places the outline again once the texts are known.
    PageSeL->setGeometry(8, kPageTop, kPageLeft - 16, kPageHeight);
    for (const char* text : kOutline)
        PageSeL->addTopLevelItem(new QTreeWidgetItem(QStringList(QString::fromLatin1(text))));
    connect(PageSeL, &QTreeWidget::itemClicked, this, [this] { PageSeLClick(); });
    // Both signals are needed: a click on the item already selected changes nothing, and the arrow
    // keys change the current item without a click.
    connect(PageSeL, &QTreeWidget::currentItemChanged, this, [this] { PageSeLClick(); });

    // The order matters. BuildButtons and FillLanguageList look up controls that the pages create,
    // and Control throws for any name not yet there.
    BuildPages();
    BuildButtons();
    FillLanguageList();

    UiHooks.ShowOptionsWindow = [this](int32_t item) { ShowOnPage(item); };
    UiHooks.LoadOptionsWindow = [this] { LoadOptionsWindow(); };
    // Adds a line break first when the memo does not end with one. A memo "a" and the line "b"
    // give "a\nb\n".
    UiHooks.AppendTemplateLine = [this](const std::string& line) {
        QString text = mtemplate->toPlainText();
        if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n'))) text += QLatin1Char('\n');
        mtemplate->setPlainText(text + QString::fromStdString(line) + QLatin1Char('\n'));
    };

    // Page 1 is shown before the values load, so exactly one page is visible.
    ShowPage(1);
    LoadOptionsWindow();
    // A pending template replaces what LoadOptionsWindow put in the memo. Its lines are joined
    // with "\r\n" and then turned into the memo's '\n' form.
    if (CountersTemplatePending) {
        LoadCountersTemplate();
        std::string text;
        for (const std::string& line : CountersTemplateLines)
            text += line + "\r\n";
        mtemplate->setPlainText(MemoToQt(text));
    }
    // Fitting comes after the texts are applied, because longer captions can widen the pages.
    ApplyTextsTo(this, "TOptions_window");
    FitPages();
}

// The pages keep the size they were drawn for unless their controls need more with this
// system's fonts and the texts now applied: then the pages, the outline, the buttons under
// them and the window grow together.
void TOptions_window::FitPages() {
    // The width comes first, since a layout's height for width depends on it. For example, pages
    // needing widths 300, 420 and 380 against a kPageWidth of 400 give width 420, and each page's
    // height is then measured at 420.
    int width = kPageWidth;
    for (QWidget* page : Pages)
        width = std::max(width, page->layout()->totalMinimumSize().width());
    int height = kPageHeight;
    for (QWidget* page : Pages) {
        const QLayout* rows = page->layout();
        height = std::max(height, rows->hasHeightForWidth() ? rows->totalHeightForWidth(width)
                                                            : rows->totalMinimumSize().height());
    }
    PageSeL->setGeometry(8, kPageTop, kPageLeft - 16, height);
    for (QWidget* page : Pages)
        page->setGeometry(kPageLeft, kPageTop, width, height);
    // The buttons sit 8 px under the pages: Default under the outline, Reset Page at the pages'
    // left edge, Apply flush with their right edge, and Cancel 8 px to the left of Apply.
    const int top = kPageTop + height + 8;
    const int right = kPageLeft + width;
    DefaultBtn->move(8, top);
    DefaultPageBtn->move(kPageLeft, top);
    ApplyBtn->move(right - ApplyBtn->width(), top);
    CancelBtn->move(ApplyBtn->x() - 8 - CancelBtn->width(), top);
    // geometry().bottom() is the last pixel row, hence the +1 before the 8 px margin.
    setFixedSize(right + 8, DefaultBtn->geometry().bottom() + 1 + 8);
}

void TOptions_window::BuildButtons() {
    auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        // Every button starts at 96×25; FitPages only moves them.
        b->resize(96, 25);
        return b;
    };
    DefaultBtn = button("DefaultBtn", "Default");
    DefaultPageBtn = button("DefaultPageBtn", "Reset Page");
    CancelBtn = button("CancelBtn", "Cancel");
    ApplyBtn = button("ApplyBtn", "Apply");
    ApplyBtn->setDefault(true);

    // An invisible action carries the Esc shortcut. Added to the window with window context, it
    // fires whenever this window is active, whichever control has the focus.
    ExitBtn = new QAction(QStringLiteral("q"), this);
    ExitBtn->setObjectName(QStringLiteral("ExitBtn"));
    ExitBtn->setShortcut(QKeySequence(Qt::Key_Escape));
    ExitBtn->setShortcutContext(Qt::WindowShortcut);
    addAction(ExitBtn);

    // Every connection below goes through Guarded, so a throwing handler is logged instead of
    // leaving the slot.
    auto on = [this](auto* sender, auto signal, void (TOptions_window::*handler)()) {
        Guarded(this, sender, signal, handler);
    };
    on(ApplyBtn, &QPushButton::clicked, &TOptions_window::ApplyBtnClick);
    on(CancelBtn, &QPushButton::clicked, &TOptions_window::CancelBtnClick);
    on(DefaultBtn, &QPushButton::clicked, &TOptions_window::DefaultBtnClick);
    on(DefaultPageBtn, &QPushButton::clicked, &TOptions_window::DefaultPageBtnClick);
    on(ExitBtn, &QAction::triggered, &TOptions_window::ExitBtnClick);
    const struct {
        const char* Name;
        void (TOptions_window::*Handler)();
    } buttons[] = {
        {"sbRegQVFext", &TOptions_window::sbRegQVFextClick},
        {"sbShortcut", &TOptions_window::sbShortcutClick},
        {"sbJustifyByCenter", &TOptions_window::sbJustifyByCenterClick},
        {"sb1", &TOptions_window::sb4Click},
        {"sb2", &TOptions_window::sb2Click},
        {"sb3", &TOptions_window::sb3Click},
        {"sb4", &TOptions_window::sb4Click},
        {"SpeedButton1", &TOptions_window::sb5Click},
        {"sbAddFormula", &TOptions_window::sbAddFormulaClick},
        {"sbSaveCnt", &TOptions_window::sbSaveCntClick},
        {"sbLoadCnt", &TOptions_window::sbLoadCntClick},
        {"sbSaveAut", &TOptions_window::sbSaveAutClick},
        {"sbloadaut", &TOptions_window::sbloadautClick},
        {"sbDefaultAut", &TOptions_window::sbDefaultAutClick},
        {"sbflushlist", &TOptions_window::sbflushlistClick},
    };
    // These lookups run in the constructor outside any Guarded, so a missing name throws from the
    // constructor itself.
    for (const auto& b : buttons)
        on(Control<QPushButton>(b.Name), &QPushButton::clicked, b.Handler);
    // Check boxes act on every change of state, a load's included, as their clicks would.
    const struct {
        const char* Name;
        void (TOptions_window::*Handler)();
    } checks[] = {
        {"cbHistLog", &TOptions_window::cbHistLogClick},
        {"cbMarks", &TOptions_window::cbMarksClick},
        {"cbBlit", &TOptions_window::cbBlitClick},
        {"cbChangeLayout", &TOptions_window::cbChangeLayoutClick},
    };
    // toggled also fires when the transfer code sets the box, through SetChecked, and not only on
    // a click.
    for (const auto& c : checks)
        on(Control<QCheckBox>(c.Name), &QCheckBox::toggled, c.Handler);
    // Only the player's own click: a setting kept from an X11 session loads without a word.
    on(Control<QCheckBox>("cbClipCur"), &QCheckBox::clicked, &TOptions_window::cbClipCurClick);
    // Also triggered when a load sets the index, so the flag follows the stored country.
    on(boxCountry, &QComboBox::currentIndexChanged, &TOptions_window::boxCountryChange);
    // Keeps the line counter in lpos current on every edit and every load.
    on(mtemplate, &QPlainTextEdit::textChanged, &TOptions_window::mtemplateChange);
}

void TOptions_window::FillLanguageList() {
    // The current selection is remembered by text and chosen again after the refill. If that file
    // is gone, or nothing was chosen, the list has no current item.
    const QString selected = LangFLB->currentItem() ? LangFLB->currentItem()->text() : QString();
    LangFLB->clear();
    for (const std::string& name : LanguageFileNames(Options.LastPath))
        LangFLB->addItem(QString::fromStdString(name));
    const QList<QListWidgetItem*> same = LangFLB->findItems(selected, Qt::MatchExactly);
    if (!selected.isEmpty() && !same.isEmpty()) LangFLB->setCurrentItem(same.constFirst());
}

template <typename T> T* TOptions_window::Control(const char* name) const {
    // findChild searches every descendant and takes the first object with that name.
    T* control = findChild<T*>(QString::fromLatin1(name));
    if (!control) throw std::runtime_error(std::string("no control ") + name);
    return control;
}

// Returns the 1-based number of the page shown, or 0 when none is. isVisibleTo(this) answers even
// while the window itself is hidden.
int32_t TOptions_window::CurrentPage() const {
    for (int i = 0; i < kPageCount; ++i)
        if (Pages[i]->isVisibleTo(this)) return i + 1;
    return 0;
}

// ---- Transfer ----

void TOptions_window::LoadOptionsWindow() {
    if (!OptionsWindowCreated) return;
    try {
        // A failure is logged only, so the controls read before it keep their new values.
        LoadOptionsControls(*this);
    } catch (const std::exception& e) {
        DebugLog(std::string("#options reload interface: ") + e.what());
    }
}

bool TOptions_window::Checked(const char* control) {
    return Control<QAbstractButton>(control)->isChecked();
}

void TOptions_window::SetChecked(const char* control, bool checked) {
    QAbstractButton* button = Control<QAbstractButton>(control);
    // setChecked is called only on a real change, so the toggled handlers run once per change and
    // not on every load.
    if (button->isChecked() != checked) button->setChecked(checked);
    // The two warning captions follow a load even when the state stays.
    const std::string_view name(control);
    if (name == "cbHistLog") SetCaptionColour(button, !checked);
    if (name == "cbMarks") SetCaptionColour(button, checked);
}

void TOptions_window::SetCaptionColour(QAbstractButton* button, bool red) {
    QPalette pal = button->palette();
    // Red, or the window's own text colour, which undoes an earlier red.
    pal.setColor(QPalette::WindowText, red ? QColor(Qt::red) : palette().color(QPalette::WindowText));
    button->setPalette(pal);
}

int32_t TOptions_window::Value(const char* control) {
    return Control<QSpinBox>(control)->value();
}

void TOptions_window::SetValue(const char* control, int32_t value) {
    Control<QSpinBox>(control)->setValue(value);
}

std::string TOptions_window::Text(const char* control) {
    QWidget* w = Control<QWidget>(control);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text().toStdString();
    // Memos hand out "\r\n" line ends. A list with no current item gives "".
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) return MemoFromQt(memo->toPlainText());
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText().toStdString();
    if (auto* list = qobject_cast<QListWidget*>(w))
        return list->currentItem() ? list->currentItem()->text().toStdString() : "";
    throw std::runtime_error(std::string("no text in ") + control);
}

// Only line edits and memos take text; asking this of a combo box or list throws.
void TOptions_window::SetText(const char* control, const std::string& text) {
    QWidget* w = Control<QWidget>(control);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(QString::fromStdString(text));
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        memo->setPlainText(MemoToQt(text));
    else
        throw std::runtime_error(std::string("no text in ") + control);
}

int32_t TOptions_window::Index(const char* control) {
    QWidget* w = Control<QWidget>(control);
    // In both cases -1 means nothing is chosen.
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentIndex();
    if (auto* list = qobject_cast<QListWidget*>(w)) return list->currentRow();
    throw std::runtime_error(std::string("no items in ") + control);
}

void TOptions_window::SetIndex(const char* control, int32_t index) {
    QWidget* w = Control<QWidget>(control);
    if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setCurrentIndex(index);
    else if (auto* list = qobject_cast<QListWidget*>(w))
        list->setCurrentRow(index);
    else
        throw std::runtime_error(std::string("no items in ") + control);
}

int32_t TOptions_window::Count(const char* control) {
    QWidget* w = Control<QWidget>(control);
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->count();
    if (auto* list = qobject_cast<QListWidget*>(w)) return list->count();
    throw std::runtime_error(std::string("no items in ") + control);
}

std::string TOptions_window::ItemText(const char* control, int32_t index) {
    QWidget* w = Control<QWidget>(control);
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->itemText(index).toStdString();
    if (auto* list = qobject_cast<QListWidget*>(w))
        if (QListWidgetItem* item = list->item(index)) return item->text().toStdString();
    throw std::runtime_error(std::string("no item in ") + control);
}

// Lets the transfer code run a control's change reaction after setting it. Only boxCountry has
// one; every other name does nothing.
void TOptions_window::Changed(const char* control) {
    if (std::string_view(control) == "boxCountry") boxCountryChange();
}

void TOptions_window::SetMenuChecks(bool silentMode, uint8_t ircType) {
    TMain* main = MainWindow();
    if (!main) return;
    auto check = [main](const char* name, bool checked) {
        if (auto* action = main->findChild<QAction*>(QString::fromLatin1(name))) action->setChecked(checked);
    };
    check("IRCsilentmodeBtn", silentMode);
    // ircType 0, 1 and 2 each check one format action and uncheck the other two; any other value
    // leaves all three unchecked. Actions the main window lacks are skipped.
    check("ircfrmtmircBtn", ircType == 0);
    check("ircfrmtCGIBtn", ircType == 1);
    check("ircfrmtTXTBtn", ircType == 2);
}

void TOptions_window::ShowPlayerName() {
    // These forwarders do nothing while there is no main window.
    if (TMain* main = MainWindow()) main->ShowPlayerName();
}

void TOptions_window::DrawTimer() {
    if (TMain* main = MainWindow()) main->DrawTimer();
}

void TOptions_window::RedrawBoard() {
    if (TMain* main = MainWindow()) main->RedrawBoard();
}

void TOptions_window::ShowPage(int32_t item) {
    // Any number outside 1..kPageCount falls back to page 1; 0 and -3 both show the first page.
    if (item < 1 || item > kPageCount) item = 1;
    PageSeL->setCurrentItem(PageSeL->topLevelItem(item - 1));
    PageSeLClick();
}

void TOptions_window::FocusControl(const char* control) {
    Control<QWidget>(control)->setFocus();
}

void TOptions_window::CloseToMain() {
    // The main window is enabled again before this window hides.
    if (TMain* main = MainWindow()) {
        main->setEnabled(true);
        main->show();
    }
    hide();
}

// ---- The show entry and the common buttons ----

void TOptions_window::ShowOnPage(int32_t outlineItem) {
    try {
        ShowPage(outlineItem);
        // Only levels up to glExpert have a start-mode control; other levels leave the start-mode
        // controls as they were.
        if (GameLevel <= glExpert) SetChecked(kStartModeControls[GameLevel], true);
        LoadOptionsWindow();
        // The texts may have changed since the last showing.
        FitPages();
        // Centred only after FitPages, because the centring uses the window's final size.
        CenterFormOnMain(this);
        ShowSecondaryWindow(this);
        ApplyBtn->setFocus();
    } catch (const std::exception& e) {
        // On failure nothing is shown and the main window stays enabled, since ShowSecondaryWindow
        // may not have run.
        DebugLog(std::string("#options window not shown: ") + e.what());
    }
}

void TOptions_window::PageSeLClick() {
    // With no current item the index is 0. An item that is not top-level gives -1: every page
    // hides and none shows.
    const int index = PageSeL->currentItem() ? PageSeL->indexOfTopLevelItem(PageSeL->currentItem()) : 0;
    for (int i = 0; i < kPageCount; ++i)
        if (i != index) Pages[i]->hide();
    if (index < 0 || index >= kPageCount) return;
    Pages[index]->move(kPageLeft, kPageTop);
    Pages[index]->show();
    Pages[index]->raise();
    // Index 4 is the Language page. Filling it again on each visit lists language files added
    // since the last visit.
    if (index == 4) FillLanguageList();
}

void TOptions_window::ApplyBtnClick() {
    // `snapshot_` is shared with Cancel, Esc and the close box, which restore from it.
    OptionsApply(*this, snapshot_);
}

void TOptions_window::CancelBtnClick() {
    OptionsCancel(*this, snapshot_);
}

void TOptions_window::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Keys the focused control left alone come here.
    if (auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
        button && isAncestorOf(button))
        button->click();
    else
        ApplyBtn->click();
}

void TOptions_window::ExitBtnClick() {
    OptionsEscape(*this, snapshot_);
}

void TOptions_window::closeEvent(QCloseEvent* event) {
    // The close box restores the snapshot and then enables and shows the main window again.
    RestoreOptionsSnapshot(*this, snapshot_);
    if (TMain* main = MainWindow()) {
        main->setEnabled(true);
        main->show();
    }
    event->accept();
}

void TOptions_window::DefaultBtnClick() {
    // The focus moves to Apply first, so it is there once the question closes, whatever the
    // answer.
    ApplyBtn->setFocus();
    if (Ask(QStringLiteral("Are you sure you want to reset the Preferences?")))
        OptionsDefault(*this, snapshot_);
}

void TOptions_window::DefaultPageBtnClick() {
    ApplyBtn->setFocus();
    // Yes reloads every control from the stored options, not only those on the current page.
    if (Ask(QStringLiteral("Reload setting on this page?"))) LoadOptionsWindow();
}

// ---- Page buttons ----

void TOptions_window::sbRegQVFextClick() {
    RegisterVideoFileType();
}

void TOptions_window::sbShortcutClick() {
    // The plain path: the launcher's Exec= quotes it where the Desktop Entry rules ask.
    CreateDesktopShortcut(QCoreApplication::applicationFilePath().toStdString(),
                          DesktopFolder() + "/Minesweeper Quorlet.exe", "");
}

void TOptions_window::sbJustifyByCenterClick() {
    TMain* main = MainWindow();
    if (!main) return;
    // Where the desktop places windows itself, the player is told so and nothing moves.
    if (!WindowsPlaceable()) {
        ShowMessageBox(kDesktopPlacesWindows);
        return;
    }
    // Uses the screen the main window is on, else the primary screen, and does nothing when there
    // is none.
    const QScreen* screen = main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect frame = WindowFrame(main);
    const TWindowRect r = CenterMainOnScreen(
        frame.width(), frame.height(), TScreenSize{screen->geometry().width(), screen->geometry().height()});
    PlaceWindow(main, QPoint(r.Left, r.Top));
}

void TOptions_window::cbClipCurClick() {
    // Warns only when the box is being checked; unchecking it says nothing.
    if (Checked("cbClipCur") && !PointerMovable()) ShowMessageBox(kPointerNotMovable);
}

void TOptions_window::cbHistLogClick() {
    QCheckBox* box = Control<QCheckBox>("cbHistLog");
    // The caption is red while history logging is off, matching what SetChecked does on a load.
    SetCaptionColour(box, !box->isChecked());
    if (!box->isChecked())
        ShowMessageBox(
            "Do not forget to check the history logging on when you will start the serious trainings.");
}

void TOptions_window::cbMarksClick() {
    QCheckBox* box = Control<QCheckBox>("cbMarks");
    // Here red means marks are on: the reverse sense of cbHistLog.
    SetCaptionColour(box, box->isChecked());
    if (box->isChecked())
        ShowMessageBox("Do not forget to check the marks off when you will start the serious trainings.");
}

void TOptions_window::cbBlitClick() {
    // Warns each time the box becomes unchecked, including unchecks done by a load.
    if (!Checked("cbBlit"))
        ShowMessageBox(
            "BitBlt draw method is the fastest method and allocates less system resources. It is strongly "
            "recommended to check it ON.");
}

void TOptions_window::cbChangeLayoutClick() {
    // The two dependent boxes follow this one in both directions, and their own toggled handlers
    // run.
    const bool on = Checked("cbChangeLayout");
    SetChecked("cbDarkenBoard", on);
    SetChecked("cbShowCells", on);
}

void TOptions_window::boxCountryChange() {
    // A name the table does not hold is no country, as the transfer stores it.
    const uint8_t code = CountryCode(boxCountry->currentText().toStdString());
    // The flag is cleared first, so code 0, an out-of-range code or a missing main window leaves
    // it blank.
    imFlag->clear();
    TMain* main = MainWindow();
    if (code >= 1 && main && code < kCountryCount) imFlag->setPixmap(main->FlagImage(code));
}

void TOptions_window::sb2Click() {
    ShowMessageBox(
        "Counter Indicator format (1 Line):\r\ntemplate:\r\n\t(show_case_status) caption_template | "
        "formula_template\r\nexample:\r\n\tREP <3bv/s_caption>|<3bv>/<time>\r\noutput:\r\n\t3BV/s    "
        "2,83\r\n\r\n" +
        UIText("0313"));
}

void TOptions_window::sb3Click() {
    ShowMessageBox(UIText("0179"));
}

void TOptions_window::sb4Click() {
    ShowMessageBox(UIText("0180"));
}

void TOptions_window::sb5Click() {
    ShowMessageBox(
        "Read Help file to know more about game text information autocopying for IRC clients. This "
        "includes:\r\n\r\n   color formats\r\n   templates for autocopying\r\n   exclude list of counters "
        "window indicators");
}

void TOptions_window::mtemplateChange() {
    const QString text = mtemplate->toPlainText();
    // A trailing '\n' does not start a new line: "a\nb" and "a\nb\n" both count 2, and "" counts
    // 0. The label then reads "[ 2 ]".
    const qsizetype lines =
        text.isEmpty() ? 0 : text.count(QLatin1Char('\n')) + (text.endsWith(QLatin1Char('\n')) ? 0 : 1);
    lpos->setText(QStringLiteral("[ %1 ]").arg(lines));
}

void TOptions_window::sbAddFormulaClick() {
    // The memo is not applied yet: its empty lines go, the live template stays as it is.
    const std::vector<std::string> live = CountersTemplateLines;
    // The memo is run through the live template variable so DropEmptyCounterTemplateLines can work
    // on it, and the live lines are put back right after.
    CountersTemplateLines = MemoLines(MemoFromQt(mtemplate->toPlainText()));
    DropEmptyCounterTemplateLines();
    const std::string kept = MemoText(CountersTemplateLines);
    CountersTemplateLines = live;
    mtemplate->setPlainText(MemoToQt(kept));
    // The formula editor opens whether or not the hook is set; without the hook, only a log line
    // is written.
    if (UiHooks.ShowFormulaWindow)
        UiHooks.ShowFormulaWindow();
    else
        DebugLog("#formula editor is not there yet");
}

void TOptions_window::SaveMemoToFile(QPlainTextEdit* memo, const char* logLine, const char* errorPrefix) {
    const QString name = ChooseSaveFile(QString::fromStdString(Options.LastPath));
    if (name.isEmpty()) return;
    // The dialog asks no overwrite question (see FileDialog); this is the only one, and No keeps
    // the old file.
    if (QFileInfo::exists(name) && !Ask(QStringLiteral("File exists. Overwrite File?"))) return;
    SaveTemplateFile(name.toStdString(), MemoFromQt(memo->toPlainText()), logLine, errorPrefix);
}

void TOptions_window::LoadMemoFromFile(QPlainTextEdit* memo, const char* logLine, const char* errorPrefix) {
    const QString name = ChooseOpenFile(QString::fromStdString(Options.LastPath));
    // A cancelled dialog or a missing file leaves the memo as it is.
    if (name.isEmpty() || !QFileInfo::exists(name)) return;
    std::string text;
    // The memo is replaced only when LoadTemplateFile reports success.
    if (LoadTemplateFile(name.toStdString(), text, logLine, errorPrefix)) memo->setPlainText(MemoToQt(text));
}

void TOptions_window::sbSaveCntClick() {
    SaveMemoToFile(mtemplate, "counters template file saved", "#error: counters template file: ");
}

void TOptions_window::sbLoadCntClick() {
    // Yes to text 0329 offers to save the memo first. The load dialog follows either way, even
    // when the save dialog is cancelled.
    if (Ask(QString::fromStdString(UIText("0329")))) sbSaveCntClick();
    LoadMemoFromFile(mtemplate, "counters template file loaded", "#error: counters template file: ");
}

void TOptions_window::sbSaveAutClick() {
    SaveMemoToFile(auttempl, "automatical saving template file saved",
                   "#error: automatical saving template file: ");
}

void TOptions_window::sbloadautClick() {
    // The same save-then-load sequence as sbLoadCntClick, for the autosave template memo.
    if (Ask(QString::fromStdString(UIText("0329")))) sbSaveAutClick();
    LoadMemoFromFile(auttempl, "automatical saving template file loaded",
                     "#error: automatical saving template file: ");
}

void TOptions_window::sbDefaultAutClick() {
    // Any answer but No goes on; the memo takes the default, kept on Apply like any change.
    if (!Ask(QStringLiteral("Are you sure you want to reset automatical replay saving templates"))) return;
    // The memo changes but the options do not; Apply stores the change and Cancel drops it.
    auttempl->setPlainText(MemoToQt(MemoText(DefaultAutosaveTemplate())));
}

void TOptions_window::sbflushlistClick() {
    if (!Ask(QStringLiteral(
            "This will fill the list with ALL indicators from Counters window. You will need to edit it "
            "manuallu to "
            "leave only those indicators, which you do not want to see in the IRC scripts. Continue?")))
        return;
    try {
        // The list is replaced, not merged: earlier entries are lost. Any exception while building
        // it shows a short error box.
        mCntExcludeList->setPlainText(MemoToQt(CountersExcludeListText()));
        DebugLog("#irc counters exclude list filled");
    } catch (...) {
        ShowMessageBox("err");
    }
}

} // namespace quorlet
