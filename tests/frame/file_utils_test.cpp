/*
 * Checks three file helpers. FileExtOf is tried on paths with several dots and with none.
 * copyFileOverwriting is tried on a target longer than its source and on a missing source.
 * convertBitmapToJpeg is tried on a real bitmap, a non-image and an unreachable target folder. The
 * local readAll returns empty bytes when the file cannot be opened.
 */
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "frame/file_utils.h"

using namespace kelvane;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace

TEST(FileUtils, FileExtOf) {
    const std::pair<const char*, const char*> cases[] = {
        {"a.jpg", "jpg"},
        {"a.b.c.jpg", "jpg"},
        {"a.b.c.d.jpg", "d.jpg"},
        {"/home/x.y/photo", "photo"},
        {"C:\\DB\\扫描件.20240101.PNG", "PNG"},
        {"folder.d/name.tar.gz", "gz"},
        {"noext", "noext"},
    };
    for (const auto& [path, ext] : cases)
        EXPECT_EQ(FileExtOf(QString::fromUtf8(path)).toStdString(), ext) << path;
}

TEST(FileUtils, CopyReplacesTargetByteForByte) {
    QTemporaryDir dir;
    const QString source = dir.filePath("src.bin");
    const QString target = dir.filePath("目标.bin");
    QByteArray bytes;
    // 200,000 bytes cycling through all byte values, so any dropped or altered byte shows.
    for (int i = 0; i < 200000; ++i)
        bytes.append(char(i * 7 % 256));
    ASSERT_TRUE(writeAll(source, bytes));
    // The longer target shows the copy also truncates: leftover 'x' bytes would fail the
    // comparison.
    ASSERT_TRUE(writeAll(target, QByteArray(300000, 'x')));  // longer than the source
    ASSERT_TRUE(copyFileOverwriting(source, target));
    EXPECT_EQ(readAll(target), bytes);

    // A missing source changes nothing.
    EXPECT_FALSE(copyFileOverwriting(dir.filePath("missing"), target));
    EXPECT_EQ(readAll(target), bytes);
}

TEST(FileUtils, BitmapToJpeg) {
    QTemporaryDir dir;
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    const QString bmp = dir.filePath("scan.bmp");
    ASSERT_TRUE(image.save(bmp, "BMP"));

    const QString jpg = dir.filePath("scan.jpg");
    ASSERT_TRUE(convertBitmapToJpeg(bmp, jpg));
    QImage back;
    ASSERT_TRUE(back.load(jpg, "JPG"));
    EXPECT_EQ(back.size(), image.size());
    // JPEG is lossy, so the red channel is only checked to within 8.
    EXPECT_NEAR(QColor(back.pixel(20, 15)).red(), 200, 8);

    ASSERT_TRUE(writeAll(dir.filePath("bad.bmp"), "not a picture"));
    EXPECT_FALSE(convertBitmapToJpeg(dir.filePath("bad.bmp"), dir.filePath("bad.jpg")));
    // A failed conversion leaves no output file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("bad.jpg")));
    EXPECT_FALSE(convertBitmapToJpeg(bmp, dir.filePath("no/such/folder/x.jpg")));
}
