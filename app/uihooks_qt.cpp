#include "app/uihooks_qt.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMessageBox>

#include "app/FMain.h"
#include "core/uihooks.h"

namespace quorlet {

void InstallQtUiHooks() {
    UiHooks.ShowMessageBox = [](const std::string& text) {
        // Owned by a window, so that the window manager keeps it in front of it. None of ours is
        // active before the manager has focused one, or while the player works elsewhere.
        QWidget* owner = QApplication::activeWindow();
        if (!owner) owner = MainWindow();
        QMessageBox box(QMessageBox::Information, QApplication::applicationDisplayName(),
                        QString::fromStdString(text), QMessageBox::Yes, owner);
        box.exec();
    };
    UiHooks.CopyTextToClipboard = [](const std::string& text) {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(QString::fromStdString(text), QClipboard::Clipboard);
    };
    UiHooks.PictureSize = [](const std::string& path, int32_t& width, int32_t& height) {
        QImageReader reader(QString::fromStdString(path));
        QSize size = reader.canRead() ? reader.size() : QSize();
        if (!size.isValid()) {
            const QImage image(QString::fromStdString(path));
            if (image.isNull()) return false;
            size = image.size();
        }
        width = size.width();
        height = size.height();
        return true;
    };
}

} // namespace quorlet
