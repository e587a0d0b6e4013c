/*
 * Works out orders of payment methods on plain values, without touching storage. The list model
 * uses these functions to show a drag at once and the commands use them to store it, so both place
 * the methods by the same rules.
 */
#include "features/payment_methods/payment_method_order.h"

#include <algorithm>

namespace brixo {

std::vector<QString> movedOrder(std::vector<QString> ids, int from, int slot) {
    const int size = static_cast<int>(ids.size());
    // A slot may equal the size, which means after the last row; `from` must be an existing row.
    if (from < 0 || from >= size || slot < 0 || slot > size)
        return ids;
    const int target = dropTarget(from, slot);
    // The target is a position in the list after the erase. With A, B, C, `from` 0 and target 2,
    // the erase leaves B, C and the insert gives B, C, A.
    QString moved = std::move(ids[static_cast<size_t>(from)]);
    ids.erase(ids.begin() + from);
    ids.insert(ids.begin() + target, std::move(moved));
    return ids;
}

std::vector<QString> idsOf(const std::vector<PaymentMethodModel>& methods) {
    std::vector<QString> ids;
    ids.reserve(methods.size());
    for (const PaymentMethodModel& method : methods)
        ids.push_back(method.id);
    return ids;
}

std::vector<PaymentMethodModel> inLocalOrder(const std::vector<PaymentMethodModel>& latest,
                                             const std::optional<std::vector<QString>>& order) {
    if (!order)
        return latest;
    std::vector<PaymentMethodModel> shown;
    shown.reserve(latest.size());
    // Ids without a method are skipped, so an order taken before a deletion still works. Each id
    // should occur once, as a repeated one would add its method again.
    for (const QString& id : *order) {
        const auto found = std::find_if(latest.begin(), latest.end(),
                                        [&id](const PaymentMethodModel& method) { return method.id == id; });
        if (found != latest.end())
            shown.push_back(*found);
    }
    // For latest A, B, C, D and order C, A the result is C, A, B, D.
    for (const PaymentMethodModel& method : latest)
        if (std::find(order->begin(), order->end(), method.id) == order->end())
            shown.push_back(method);
    return shown;
}

std::vector<PaymentMethodModel> sortOrderWrites(const std::vector<PaymentMethodModel>& ordered) {
    std::vector<PaymentMethodModel> writes;
    for (qint64 position = 0; position < static_cast<qint64>(ordered.size()); ++position) {
        const PaymentMethodModel& method = ordered[static_cast<size_t>(position)];
        // Gaps close too: sort orders 0, 2, 5 become 0, 1, 2 with two writes.
        if (method.sortOrder != position)
            writes.push_back(method.copyWith({.sortOrder = position}));
    }
    return writes;
}

} // namespace brixo
