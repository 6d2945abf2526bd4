/*
 * Starts the updater as one window titled 在线升级 that only says the upgrade is not yet available and
 * closes on its button. Closing that last window ends the event loop, and exec's result becomes
 * the exit code.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

// The updater's window; the update procedure itself arrives with its own work.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setObjectName(QStringLiteral("TfrmUpdate"));
    window.setWindowTitle(QStringLiteral("在线升级"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("升级功能尚未提供。"), &window));
    auto* close = new QPushButton(QStringLiteral("关闭(&X)"), &window);
    QObject::connect(close, &QPushButton::clicked, &window, &QWidget::close);
    layout->addWidget(close);
    window.show();
    return QApplication::exec();
}
