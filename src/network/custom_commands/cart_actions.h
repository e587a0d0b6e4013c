#pragma once

#include "data/records/server_rows.h"

#include <QStringList>

namespace brixo {

class Connection;
class CustomActionTable;

// "cart": the open tabs of the point of sale and their lines.
void addCartActions(CustomActionTable& table);

// The ids of a cart's lines, in table order.
[[nodiscard]] QStringList cartLineIds(Connection& connection, const QString& cartInstanceId);

} // namespace brixo
