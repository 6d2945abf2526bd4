/*
 * Generates the people data of the demo business from a DemoRandom, so the same seed always yields
 * the same names, identity numbers and phone numbers. The surname and given-name lists are private
 * to this file, while the city, street and bank lists are shared through the header.
 */
#include "loans/demo_people.h"

#include <QDate>

#include "frame/date_text.h"

namespace kelvane {

static const QStringList kSurnames =
    QString::fromUtf8(
        "王 李 张 刘 陈 杨 黄 赵 吴 周 徐 孙 马 朱 胡 郭 何 高 林 罗 "
        "郑 梁 谢 宋 唐 许 韩 冯 邓 曹 彭 曾 肖 田 董 袁 潘 于 蒋 蔡")
        .split(u' ');
static const QStringList kGiven =
    QString::fromUtf8(
        "伟 芳 娜 敏 静 丽 强 磊 军 洋 勇 艳 杰 娟 涛 明 超 秀 霞 平 刚 "
        "桂 英 华 建 国 文 辉 鹏 玲 红 斌 宇 浩 凯 健 俊 帆 鑫 颖 琳 晨")
        .split(u' ');
const QStringList kCities = QString::fromUtf8(
                                "杭州市 宁波市 温州市 绍兴市 嘉兴市 湖州市 金华市 台州市 苏州市 "
                                "无锡市 合肥市 南昌市 福州市 厦门市")
                                .split(u' ');
const QStringList kStreets =
    QString::fromUtf8("人民路 解放路 中山路 建设路 新华路 胜利路 文化路 和平路 友谊路 光明路")
        .split(u' ');
const QStringList kBanks = QString::fromUtf8(
                               "中国工商银行 中国农业银行 中国银行 中国建设银行 交通银行 "
                               "招商银行 农村信用社 邮政储蓄银行")
                               .split(u' ');
QString personName(DemoRandom& rng) {
    QString name = rng.pick(kSurnames) + rng.pick(kGiven);
    if (rng.chance(0.6))
        name += rng.pick(kGiven);
    return name;
}

QString identityNumber(DemoRandom& rng) {
    static const int weights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static const char checks[] = "10X98765432";
    // The birth date falls up to 15,330 days (365 × 42) after 1 January 1960.
    const QDate birth = QDate(1960, 1, 1).addDays(rng.between(0, 365 * 42));
    const QString body =
        QStringLiteral("330") + rng.digits(3) + compactDateText(birth) + rng.digits(3);
    // The check character is the entry of checks at the weighted sum of the first 17 digits modulo
    // 11.
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += body[i].digitValue() * weights[i];
    return body + QChar::fromLatin1(checks[sum % 11]);
}

QString mobileNumber(DemoRandom& rng) {
    static const QStringList prefixes{"130", "133", "135", "136", "138", "139",
                                      "150", "151", "158", "186", "187", "189"};
    // Three prefix digits and eight random digits give an 11-digit number.
    return rng.pick(prefixes) + rng.digits(8);
}

}  // namespace kelvane
