/*
 * Reads one image from a SANE scanner or camera and saves it as a JPEG attachment. Every public
 * call opens its own SaneSession, so sane_init and sane_exit bracket each device listing or
 * capture. captureImage opens the device and sets colour mode and a resolution near kScanDpi where
 * the device allows. It then reads the whole frame into memory, closes the device, and only after
 * that converts the bytes with imageOf. storeScan writes that image under a time-based name in
 * DB/.
 */
#include "parties/image_capture.h"

#include <QImageWriter>
#include <QSaveFile>

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "frame/date_text.h"
#include "frame/program_folder.h"

namespace kelvane {

namespace {

// SANE is set up for each use and shut down after it, so a device unplugged in
// between is never held.
class SaneSession {
  public:
    // ok_ records whether sane_init worked, and the destructor calls sane_exit only in that case,
    // so a failed init is never paired with an exit.
    SaneSession() { ok_ = sane_init(nullptr, nullptr) == SANE_STATUS_GOOD; }
    ~SaneSession() {
        if (ok_)
            sane_exit();
    }
    SaneSession(const SaneSession&) = delete;
    SaneSession& operator=(const SaneSession&) = delete;
    bool ok() const { return ok_; }

  private:
    bool ok_ = false;
};

QString statusText(SANE_Status status) {
    return QString::fromLocal8Bit(sane_strstatus(status));
}

// The bytes of one frame as SANE delivered them, in an image of Qt's.
std::optional<QImage> imageOf(const SANE_Parameters& p, const QByteArray& data) {
    // Height comes from the bytes actually read, not from p.lines, which a device may report as -1
    // when unknown. The integer division drops a trailing partial line: bytes_per_line 300 and
    // 90100 bytes give 300 lines.
    const int width = p.pixels_per_line;
    const int bpl = p.bytes_per_line;
    if (width <= 0 || bpl <= 0)
        return std::nullopt;
    const int height = int(data.size() / bpl);
    if (height <= 0)
        return std::nullopt;
    const bool rgb = p.format == SANE_FRAME_RGB;
    if (!rgb && p.format != SANE_FRAME_GRAY)
        return std::nullopt;  // three-pass colour is not offered by current devices
    QImage image(width, height, rgb ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    for (int y = 0; y < height; ++y) {
        const uchar* in = bytes + qsizetype(y) * bpl;
        uchar* out = image.scanLine(y);
        // RGB lines hold three samples per pixel, R then G then B, matching Format_RGB888. Grey
        // lines hold one sample per pixel.
        const int samples = rgb ? width * 3 : width;
        for (int i = 0; i < samples; ++i) {
            // Each sample is reduced to 8 bits. At depth 16 SANE uses host byte order, so the high
            // byte is the second of each pair on a little-endian host and the first otherwise. At
            // depth 1, sample i is bit 7 - i%8 of byte i/8, so i = 10 reads byte 1 with mask 0x20.
            // Any other depth fails the whole conversion.
            if (p.depth == 8)
                out[i] = in[i];
            else if (p.depth == 16)
                out[i] = in[2 * i + (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? 1 : 0)];
            else if (p.depth == 1)  // line art: a set bit is black
                out[i] = (in[i / 8] & (0x80 >> (i % 8))) ? 0 : 255;
            else
                return std::nullopt;
        }
    }
    return image;
}

// Identity documents are read in colour at a resolution that keeps small print
// legible; a device that lacks either setting keeps its own.
constexpr int kScanDpi = 150;

// Sets the scan mode to colour only when the device lists colour among its string choices. SANE
// expects a buffer of the option's full size, hence the zero padding up to d->size.
void chooseColour(SANE_Handle handle, SANE_Int index, const SANE_Option_Descriptor* d) {
    if (d->type != SANE_TYPE_STRING || d->constraint_type != SANE_CONSTRAINT_STRING_LIST)
        return;
    for (const SANE_String_Const* mode = d->constraint.string_list; *mode; ++mode)
        if (std::string_view(*mode) == SANE_VALUE_SCAN_MODE_COLOR) {
            std::string value(*mode);
            value.resize(size_t(d->size), '\0');
            sane_control_option(handle, index, SANE_ACTION_SET_VALUE, value.data(), nullptr);
            return;
        }
}

// The resolution option may be an integer or a SANE fixed-point word. fromDpi and toDpi convert
// between the two, so every comparison is made in dpi. Other constraint types send kScanDpi
// unchanged.
void chooseResolution(SANE_Handle handle, SANE_Int index, const SANE_Option_Descriptor* d) {
    if (d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED)
        return;
    const auto fromDpi = [d](double dpi) {
        return d->type == SANE_TYPE_FIXED ? SANE_FIX(dpi) : SANE_Word(dpi);
    };
    const auto toDpi = [d](SANE_Word w) {
        return d->type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : double(w);
    };
    SANE_Word value = fromDpi(kScanDpi);
    if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
        const SANE_Range* r = d->constraint.range;
        // A range clamps the wanted value into min..max, so a device offering 300 to 1200 gets
        // 300.
        value = std::clamp(value, r->min, r->max);
    } else if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        // The listed resolution nearest to the wish; the list's first word is its length.
        const SANE_Word* list = d->constraint.word_list;
        // Example: for the list 3, 100, 200, 300, the search starts at 100, which is 50 away. 200
        // is also 50 away and is not strictly nearer, so 100 stays. Ties keep the earlier entry.
        for (SANE_Word i = 1; i <= list[0]; ++i)
            if (i == 1 || std::abs(toDpi(list[i]) - kScanDpi) < std::abs(toDpi(value) - kScanDpi))
                value = list[i];
    }
    sane_control_option(handle, index, SANE_ACTION_SET_VALUE, &value, nullptr);
}

void chooseSettings(SANE_Handle handle) {
    // Option 0 holds SANE's option count, so the loop starts at 1 and ends when the descriptor
    // lookup returns null. Options that are unnamed, not settable or inactive are skipped.
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle, i);
        if (!d)
            return;
        if (!d->name || !SANE_OPTION_IS_SETTABLE(d->cap) || !SANE_OPTION_IS_ACTIVE(d->cap))
            continue;
        if (std::string_view(d->name) == SANE_NAME_SCAN_MODE)
            chooseColour(handle, i, d);
        else if (std::string_view(d->name) == SANE_NAME_SCAN_RESOLUTION)
            chooseResolution(handle, i, d);
    }
}

}  // namespace

// SANE_TRUE asks for local devices only. The device array belongs to SANE and is valid only until
// sane_exit, so its strings are copied into QStrings before the session ends. The error text is
// the same whether init failed or no device was found.
QList<ImageSource> imageSources(QString* error) {
    QList<ImageSource> sources;
    SaneSession sane;
    const SANE_Device** devices = nullptr;
    if (sane.ok() && sane_get_devices(&devices, SANE_TRUE) == SANE_STATUS_GOOD && devices)
        for (int i = 0; devices[i]; ++i)
            sources.append({QString::fromLocal8Bit(devices[i]->name),
                            QString::fromLocal8Bit(devices[i]->vendor) + QLatin1Char(' ') +
                                QString::fromLocal8Bit(devices[i]->model)});
    if (sources.isEmpty() && error)
        *error = QStringLiteral(
            "没有找到扫描仪或摄像头！请确认设备已经连接，并已安装它的SANE驱动程序。");
    return sources;
}

std::optional<QImage> captureImage(const QString& sourceName, QString* error) {
    const auto fail = [&](const QString& why) -> std::optional<QImage> {
        if (error)
            *error = QStringLiteral("扫描失败：") + why;
        return std::nullopt;
    };
    SaneSession sane;
    if (!sane.ok())
        return fail(QStringLiteral("无法启动扫描服务"));
    SANE_Handle handle = nullptr;
    SANE_Status status = sane_open(sourceName.toLocal8Bit().constData(), &handle);
    if (status != SANE_STATUS_GOOD)
        return fail(statusText(status));
    // Settings are chosen before sane_start. Parameters are read after it, because they can depend
    // on the chosen mode and resolution.
    chooseSettings(handle);
    status = sane_start(handle);
    SANE_Parameters parameters;
    if (status == SANE_STATUS_GOOD)
        status = sane_get_parameters(handle, &parameters);
    QByteArray data;
    if (status == SANE_STATUS_GOOD) {
        // lines only sizes the reservation and may be -1 when the frame length is unknown. Reading
        // continues until sane_read stops returning GOOD, and SANE_STATUS_EOF marks a complete
        // frame, so it counts as success.
        if (parameters.lines > 0)
            data.reserve(qsizetype(parameters.lines) * parameters.bytes_per_line);
        SANE_Byte buffer[64 * 1024];
        SANE_Int length = 0;
        while ((status = sane_read(handle, buffer, sizeof buffer, &length)) == SANE_STATUS_GOOD)
            data.append(reinterpret_cast<const char*>(buffer), length);
        if (status == SANE_STATUS_EOF)
            status = SANE_STATUS_GOOD;
    }
    // After a successful open, the device is cancelled and closed on every path, including a
    // failed start or read, before any status is reported.
    sane_cancel(handle);
    sane_close(handle);
    if (status != SANE_STATUS_GOOD)
        return fail(statusText(status));
    auto image = imageOf(parameters, data);
    if (!image)
        return fail(QStringLiteral("设备送来的图像格式不能识别"));
    return image;
}

QString scanFileName(const QDateTime& now) {
    return QStringLiteral("证件") + compactMomentText(now) + QStringLiteral(".JPG");
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed JPEG
// encode leaves no partial file under that name. Any failure returns an empty name.
QString storeScan(const QImage& image, const QDateTime& now) {
    const QString name = scanFileName(now);
    QSaveFile file(ProgramPath(QStringLiteral("DB/") + name));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    QImageWriter writer(&file, "jpeg");
    if (!writer.write(image) || !file.commit())
        return QString();
    return name;
}

}  // namespace kelvane
