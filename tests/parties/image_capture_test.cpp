/*
 * Checks scanning through SANE. With the test backend configured, the loan editor's button saves a
 * JPEG under the home's DB directory and lists it as an attachment. With no backend, the user is
 * told no scanner was found and nothing is stored. The fixture writes dll.conf into a temporary
 * directory and points SANE_CONFIG_DIR at it.
 */
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "loans/loan_editor.h"
#include "modal_driver.h"
#include "parties/image_capture.h"
#include "test_support.h"

using namespace kelvane;
using test::child;
using test::onModal;

namespace {

// SANE reads its configuration from SANE_CONFIG_DIR: the test backend's two
// devices, or no backend at all.
class ImageCapture : public ::testing::Test {
  protected:
    // Truncating first means the given text is the whole backend list; an empty list leaves SANE
    // with no backend.
    void useBackends(const QByteArray& dllConf) {
        QFile conf(config.filePath(QStringLiteral("dll.conf")));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
        conf.write(dllConf);
        conf.close();
        qputenv("SANE_CONFIG_DIR", QFile::encodeName(config.path()));
    }
    // Unsetting stops later tests from seeing this test's directory, which QTemporaryDir removes.
    void TearDown() override { qunsetenv("SANE_CONFIG_DIR"); }
    test::TempHome home;
    QTemporaryDir config;
};

TEST_F(ImageCapture, TestDeviceScanLandsInDbAndInTheLoansAttachments) {
    useBackends("test\n");
    const QList<ImageSource> sources = imageSources();
    // The test backend offers two devices, and the first is named "test:0".
    ASSERT_EQ(sources.size(), 2);
    EXPECT_EQ(sources.first().name, QStringLiteral("test:0"));

    TfrmDKEdit editor;
    ASSERT_TRUE(editor.loadLoan(-1));
    // The source dialog is armed before the click and confirmed with the device it shows first.
    onModal(QStringLiteral("TfrmSelectSource"),
            [](QDialog* d) { child<QPushButton>(d, "cmdEnsure")->click(); });
    child<QPushButton>(&editor, "Button15")->click();
    // No prompt at all means the scan succeeded; otherwise the joined messages show what was said.
    EXPECT_TRUE(home.prompts().messages().isEmpty())
        << home.prompts().messages().join('|').toStdString();
    auto* grid = child<QTableWidget>(&editor, "DBGridEh2");
    ASSERT_EQ(grid->rowCount(), 1);
    const QString name = grid->item(0, 0)->text();
    EXPECT_TRUE(name.startsWith(QStringLiteral("证件")) && name.endsWith(QStringLiteral(".JPG")))
        << name.toStdString();
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("JPG"));
    // The attachment is read back from DB by its listed name and must decode as a JPEG larger than
    // 100 pixels each way.
    QImageReader reader(home.file(QStringLiteral("DB/") + name));
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    const QImage image = reader.read();
    EXPECT_GT(image.width(), 100);
    EXPECT_GT(image.height(), 100);
}

TEST_F(ImageCapture, NoScannerIsToldAndNothingIsAdded) {
    useBackends("");
    TfrmDKEdit editor;
    ASSERT_TRUE(editor.loadLoan(-1));
    child<QPushButton>(&editor, "Button15")->click();
    // Exactly one prompt is shown, and no attachment row or file is created.
    ASSERT_EQ(home.prompts().messages().size(), 1);
    EXPECT_TRUE(home.prompts().messages().first().startsWith(QStringLiteral("没有找到扫描仪")));
    EXPECT_EQ(child<QTableWidget>(&editor, "DBGridEh2")->rowCount(), 0);
    EXPECT_TRUE(
        QDir(home.file(QStringLiteral("DB"))).entryList({QStringLiteral("证件*")}).isEmpty());
}

}  // namespace
