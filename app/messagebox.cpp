#include "app/messagebox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLayout>
#include <QPointer>

#include <algorithm>

#include "app/FMain.h"
#include "app/secondary.h"
#include "platform/session.h"

namespace quorlet {
namespace {

// Room for the frame's icon and buttons beside the title, in lines of the title's font.
constexpr int kFrameControlsLines = 8;

class TMessageBox : public QMessageBox {
  public:
    TMessageBox(QWidget* owner, Icon icon, const QString& title, const QString& text, StandardButtons buttons)
        : QMessageBox(icon, title, text, buttons, owner), owner_(owner) {
        // Qt sizes the box to its layout's minimum width at each show and layout change: the
        // buttons' row, which spans the box, carries the title's room. Frames draw titles bold.
        QFont bold = font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
        const int room = std::max(metrics.horizontalAdvance(title) + kFrameControlsLines * metrics.height(),
                                  QtTitleBarClientWidth(title));
        if (auto* row = findChild<QDialogButtonBox*>())
            row->setMinimumWidth(room - margins.left() - margins.right());
    }

  protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event); // gives the box its final size
        // Qt centres the box's own area, not its frame, and only before that size is known.
        if (owner_ && owner_->isVisible()) CenterFormOn(this, owner_);
    }

  private:
    QPointer<QWidget> owner_;
};

} // namespace

QWidget* MessageOwner() {
    QWidget* owner = QApplication::activeWindow();
    if (!owner || !owner->isVisible()) owner = MainWindow();
    if (owner && !owner->isEnabled())
        if (QWidget* front = FrontWindowOf(owner)) owner = front;
    return owner;
}

QMessageBox::StandardButton AskMessageBox(QWidget* owner, QMessageBox::Icon icon, const QString& title,
                                          const QString& text, QMessageBox::StandardButtons buttons) {
    TMessageBox box(owner, icon, title, text, buttons);
    if (box.exec() == -1) return QMessageBox::Cancel;
    return box.standardButton(box.clickedButton());
}

} // namespace quorlet
