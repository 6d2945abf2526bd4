#include "parties/pinyin_code.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

static void initPartiesResources() {
    Q_INIT_RESOURCE(parties);
}

namespace kelvane {

namespace {

// Level-1 characters are stored in pinyin order, so boundaries suffice.
struct Boundary {
    int code;
    char letter;
};
constexpr std::array<Boundary, 23> kLevel1 = {{
    {0xB0A1, 'A'}, {0xB0C5, 'B'}, {0xB2C1, 'C'}, {0xB4EE, 'D'}, {0xB6EA, 'E'}, {0xB7A2, 'F'},
    {0xB8C1, 'G'}, {0xB9FE, 'H'}, {0xBBF7, 'J'}, {0xBFA6, 'K'}, {0xC0AC, 'L'}, {0xC2E8, 'M'},
    {0xC4C3, 'N'}, {0xC5B6, 'O'}, {0xC5BE, 'P'}, {0xC6DA, 'Q'}, {0xC8BB, 'R'}, {0xC8F6, 'S'},
    {0xCBFA, 'T'}, {0xCDDA, 'W'}, {0xCEF4, 'X'}, {0xD1B9, 'Y'}, {0xD4D1, 'Z'},
}};
// 参 sits among the C readings but is read shen in names.
constexpr int kShenCode = 0xB2CE;

char level1Letter(int code) {
    if (code == kShenCode)
        return 'S';
    char letter = 0;
    for (const Boundary& b : kLevel1)
        if (code >= b.code)
            letter = b.letter;
    return letter;
}

bool isTrail(unsigned char trail) {
    return trail >= 0xA1 && trail <= 0xFE;
}

// Level-2 characters are ordered by radical, so every position has its letter.
const QByteArray& level2Table() {
    static const QByteArray table = [] {
        initPartiesResources();
        QFile file(QStringLiteral(":/parties/gb2312_level2_initials.txt"));
        QByteArray letters;
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray& line : file.readAll().split('\n'))
                letters += line.trimmed();
        return letters;
    }();
    return table;
}

}  // namespace

char pinyinInitialOf(unsigned char lead, unsigned char trail) {
    if (lead >= 0xB0 && lead <= 0xD7) {
        if (isTrail(trail))
            return level1Letter(lead * 256 + trail);
        // A row that lies wholly in one letter's range gives it for any trail byte.
        const char first = level1Letter(lead * 256 + 0xA1);
        return first == level1Letter(lead * 256 + 0xFE) ? first : 0;
    }
    if (lead >= 0xD8 && lead <= 0xF7 && isTrail(trail)) {
        const QByteArray& table = level2Table();
        const qsizetype index = (lead - 0xD8) * 94 + (trail - 0xA1);
        const char letter = index < table.size() ? table.at(index) : '-';
        return letter >= 'A' && letter <= 'Z' ? letter : 0;
    }
    return 0;
}

QByteArray GetPYCodeBytes(const QByteArray& gbk) {
    QByteArray code;
    const auto byteAt = [&gbk](qsizetype i) { return static_cast<unsigned char>(gbk.at(i)); };
    qsizetype i = 0;
    while (i + 1 < gbk.size()) {
        const unsigned char lead = byteAt(i);
        if (lead < 0x80) {
            code += char(lead);
            ++i;
            continue;
        }
        const unsigned char trail = byteAt(i + 1);
        // Four-byte sequences (characters beyond GBK) carry a digit as second byte.
        if (trail >= 0x30 && trail <= 0x39 && i + 3 < gbk.size()) {
            i += 4;
            continue;
        }
        if (const char letter = pinyinInitialOf(lead, trail))
            code += letter;
        i += 2;
    }
    if (i < gbk.size())
        code += gbk.at(i);
    return code;
}

QString GetPYCode(const QString& name) {
    QStringEncoder toGbk("GB18030");
    QStringDecoder fromGbk("GB18030");
    const QByteArray bytes = toGbk.encode(name);
    return fromGbk.decode(GetPYCodeBytes(bytes));
}

}  // namespace kelvane
