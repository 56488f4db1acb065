/*
 * Lays out six labels and one button by hand at fixed pixel positions, with no layout object. The
 * window is their parent and deletes them, so the caller holds only the returned pointer.
 */
#include "BareWindow.h"

#include "BuildConfig.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

std::unique_ptr<QWidget> createBareWindow()
{
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle("Tarsilo");
    window->resize(681, 371);
    QFont font("Times New Roman");
    font.setPixelSize(16);
    // Set before the children exist; they inherit it, and adjustSize below measures with it.
    window->setFont(font);

    const struct { int top; QString text; } lines[] = {
        {32, QString("Tarsilo Sarvelo pada ") + buildconfig::webReportDomain},
        {64, "1. Pastikan program Sarvelo sudah berjalan"},
        {96, "2. Pastikan ini hanya dibuka pada komputer server (localhost)"},
        {128, "3. Setelah menjalankan ini, restart komputer"},
        {248, "Info Tambahan Utk Pengguna Brantiko"},
        {272, "Untuk anda yang tidak bisa akses dari android, silahkan download update terbaru dari playstore"},
    };
    for (const auto& line : lines) {
        auto* label = new QLabel(line.text, window.get());
        label->move(32, line.top);
        // Without a layout nothing else would fit the label to its text.
        label->adjustSize();
    }
    auto* button = new QPushButton("UPDATE URL ", window.get());
    button->setGeometry(32, 168, 153, 33);
    return window;
}
