#include "frame/capitals.h"

#include <QStringList>

#include <cmath>

#include "frame/number_format.h"

namespace kelvane {

namespace {

const char16_t kCapitalDigits[] = u"零壹贰叁肆伍陆柒捌玖";
const QString kZero = QStringLiteral("零");

QString capitalDigit(QChar digit) {
    return QString(QChar(kCapitalDigits[digit.digitValue()]));
}

bool emptyOrZero(const QString& slot) {
    return slot.isEmpty() || slot == kZero;
}

// Units of the integer places from tens (k = 5) to the sixteenth position.
struct Place {
    const char16_t* plain;
    const char16_t* closing;  // unit when the places below it in its group are zero
    int below;                // how many places below it belong to its group
};
const Place kPlaces[] = {
    {u"拾", u"拾", 0},   {u"佰", u"佰", 0},   {u"仟", u"仟", 0},   {u"万", u"万", 0},
    {u"拾", u"拾万", 1}, {u"佰", u"佰万", 2}, {u"仟", u"仟万", 3}, {u"亿", u"亿", 0},
    {u"拾", u"拾亿", 1}, {u"佰", u"佰亿", 2}, {u"仟", u"仟亿", 3}, {u"万", u"万亿", 3},
};

}  // namespace

QString AmountToCapitals(double amount) {
    const QString text = moneyText(std::fabs(amount));
    const int n = int(text.size());
    const bool wholeYuan = text.left(n - 3) != QLatin1String("0");
    const bool hasCents = text.right(2) != QLatin1String("00");

    // slot[k]: position k counted from the right, 1 = fen, 3 = the decimal point.
    QStringList slot(n + 1);
    // A zero digit reads "零" only when something non-zero follows it directly.
    auto zeroSlot = [&](int k) { return emptyOrZero(slot[k - 1]) ? QString() : kZero; };
    // A place that closes its group ("拾万", "佰亿") does so only when every place
    // below it within the group is zero.
    auto placeUnit = [&](int k, const Place& place) {
        for (int i = 1; i <= place.below; ++i) {
            if (!emptyOrZero(slot[k - i]))
                return QString::fromUtf16(place.plain);
        }
        return QString::fromUtf16(place.closing);
    };
    for (int k = 1; k <= n; ++k) {
        if (k == 3) {
            slot[k] = QStringLiteral("圆");
            continue;
        }
        const QChar c = text[n - k];
        const bool zero = c == u'0';
        const QString digit = capitalDigit(c);
        if (k == 1) {
            slot[k] = zero ? QString() : digit + QStringLiteral("分");
        } else if (k == 2) {
            slot[k] = zero ? zeroSlot(k) : digit + QStringLiteral("角");
        } else if (k == 4) {
            slot[k] = zero ? QString() : digit;
            if (zero && !(wholeYuan && hasCents))
                slot[3].clear();
        } else if (k <= 16) {
            const Place& place = kPlaces[k - 5];
            slot[k] = zero ? zeroSlot(k) : digit + placeUnit(k, place);
        } else {
            slot[k] = digit;
        }
    }
    QString out;
    for (int k = n; k >= 1; --k)
        out += slot[k];
    if (out.startsWith(kZero))
        out.remove(0, 1);
    return amount < 0 && !out.isEmpty() ? QStringLiteral("欠") + out : out;
}

QString AmountToCapitalsZheng(double amount) {
    if (!(amount >= 0))
        return QString();
    const QString text = moneyText(amount);
    if (text.size() > 12)
        return QString();
    const QChar jiao = text[text.size() - 2];
    const QChar fen = text[text.size() - 1];
    const QString zheng = QStringLiteral("整");

    // Below one yuan there is no whole part to write.
    if (text.startsWith(QLatin1String("0."))) {
        if (jiao == u'0' && fen == u'0')
            return QStringLiteral("零元") + zheng;
        QString out;
        if (jiao != u'0')
            out += capitalDigit(jiao) + QStringLiteral("角");
        if (fen != u'0')
            out += capitalDigit(fen) + QStringLiteral("分");
        return out + zheng;
    }

    // Nine integer places, the point and two decimals, right-aligned.
    const QString field = text.rightJustified(12, u' ');
    static const QString units[] = {
        QStringLiteral("亿"), QStringLiteral("仟"), QStringLiteral("佰"),
        QStringLiteral("拾"), QStringLiteral("万"), QStringLiteral("仟"),
        QStringLiteral("佰"), QStringLiteral("拾"), QStringLiteral("元")};
    // The ten-thousands group (places 2 to 5) gets its "万" only when it holds a digit,
    // so 100,000,000 reads "壹亿元" and not "壹亿万元".
    bool groupHasDigit = false;
    for (int i = 1; i <= 4; ++i)
        groupHasDigit = groupHasDigit || (field[i] != u' ' && field[i] != u'0');

    QString out;
    int zeroRun = 0;
    for (int i = 0; i < 9; ++i) {
        const QChar c = field[i];
        if (c == u' ')
            continue;
        if (c != u'0') {
            zeroRun = 0;
            out += capitalDigit(c) + units[i];
            continue;
        }
        if (i == 4 && groupHasDigit) {
            if (out.endsWith(kZero))
                out.insert(out.size() - 1, QStringLiteral("万"));
            else
                out += QStringLiteral("万");
        }
        // Only the first zero of a run is written.
        if (zeroRun == 0)
            out += kZero;
        ++zeroRun;
    }
    // The integer part ends either in "元" or in the "零" of a trailing zero run;
    // both become "元".
    out.chop(1);
    out += QStringLiteral("元");

    if (jiao == u'0' && fen != u'0') {
        out += kZero + capitalDigit(fen) + QStringLiteral("分");
    } else if (jiao != u'0') {
        out += kZero + capitalDigit(jiao) + QStringLiteral("角");
        if (fen != u'0')
            out += capitalDigit(fen) + QStringLiteral("分");
    }
    return out + zheng;
}

}  // namespace kelvane
