#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "frame/date_text.h"

namespace kelvane {

// Numbers of generated contracts: a letter, the day and a four-digit serial of
// that day, as the default number patterns give them.
class DemoBillNumbers {
  public:
    explicit DemoBillNumbers(QChar prefix) : prefix_(prefix) {}
    QString next(const QDate& day) {
        const int serial = ++serials_[day];
        return prefix_ + compactDateText(day) + QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0'));
    }

  private:
    QChar prefix_;
    QHash<QDate, int> serials_;
};

// The people, places and numbers of the generated demo business, shared by the
// subsystems that add their part of it.

// SplitMix64: small, fast and the same on every platform and library, so a
// seed always gives the same business.
class DemoRandom {
  public:
    explicit DemoRandom(quint64 seed) : state_(seed) {}

    quint64 next() {
        quint64 z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform in [lo, hi].
    int between(int lo, int hi) { return lo + int(next() % quint64(hi - lo + 1)); }
    double unit() { return double(next() >> 11) / double(1ULL << 53); }
    bool chance(double p) { return unit() < p; }
    template <typename T>
    const T& pick(const QList<T>& items) {
        return items[between(0, int(items.size()) - 1)];
    }
    QString digits(int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + between(0, 9));
        return s;
    }

  private:
    quint64 state_;
};

extern const QStringList kCities;
extern const QStringList kStreets;
extern const QStringList kBanks;

QString personName(DemoRandom& rng);
// An 18-character identity number with a valid check character.
QString identityNumber(DemoRandom& rng);
QString mobileNumber(DemoRandom& rng);

}  // namespace kelvane
