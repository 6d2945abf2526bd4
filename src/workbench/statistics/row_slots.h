#pragma once

#include <QHash>

#include <vector>

namespace kelvane {

// Rows by their table's ID: a plain array for the IDs a table hands out one by
// one (at most 16 MB of it), a hash for any beyond.
class RowSlots {
  public:
    void insert(qint64 id, int slot) {
        if (id >= 0 && id < kDenseLimit) {
            if (id >= qint64(dense_.size()))
                dense_.resize(std::size_t(id) + 1, -1);
            dense_[std::size_t(id)] = slot;
        } else {
            sparse_.insert(id, slot);
        }
    }
    // -1 when the ID has no row.
    int slotOf(qint64 id) const {
        if (id >= 0 && id < qint64(dense_.size()))
            return dense_[std::size_t(id)];
        return id >= kDenseLimit || id < 0 ? sparse_.value(id, -1) : -1;
    }

  private:
    static constexpr qint64 kDenseLimit = 1 << 22;
    std::vector<int> dense_;
    QHash<qint64, int> sparse_;
};

}  // namespace kelvane
