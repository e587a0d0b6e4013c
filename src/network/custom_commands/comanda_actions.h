#pragma once

namespace brixo {

class CustomActionTable;

// "comanda": the order tickets of the preparation areas, their status and queue order.
void addComandaActions(CustomActionTable& table);

} // namespace brixo
