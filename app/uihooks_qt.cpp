/*
 * Fills the shared UiHooks table with Qt versions of its interface calls: information and warning
 * boxes titled with the application's title, copying text to the system clipboard, and reading a
 * picture file's size in pixels.
 */
#include "app/uihooks_qt.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include "app/messagebox.h"
#include "core/newgame.h"
#include "core/uihooks.h"

namespace quorlet {

void InstallQtUiHooks() {
    // The application's title also before the main window has named the program (the folder,
    // plug-in and second-start messages of the start).
    const auto box = [](QMessageBox::Icon icon, QMessageBox::StandardButton button) {
        return [icon, button](const std::string& text) {
            AskMessageBox(MessageOwner(), icon, QString::fromStdString(ApplicationTitle()),
                          QString::fromStdString(text), button);
        };
    };
    UiHooks.ShowMessageBox = box(QMessageBox::Information, QMessageBox::Yes);
    UiHooks.ShowWarningBox = box(QMessageBox::Warning, QMessageBox::Ok);
    UiHooks.CopyTextToClipboard = [](const std::string& text) {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(QString::fromStdString(text), QClipboard::Clipboard);
    };
    UiHooks.PictureSize = [](const std::string& path, int32_t& width, int32_t& height) {
        QImageReader reader(QString::fromStdString(path));
        // The reader takes the size from the file's header without decoding the picture. A format
        // that gives no size leaves an invalid one, and the file is then decoded whole.
        QSize size = reader.canRead() ? reader.size() : QSize();
        if (!size.isValid()) {
            const QImage image(QString::fromStdString(path));
            // Neither way could read the file, so width and height keep the values they had.
            if (image.isNull()) return false;
            size = image.size();
        }
        width = size.width();
        height = size.height();
        return true;
    };
}

} // namespace quorlet
