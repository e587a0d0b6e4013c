/*
 * Bundles what the cart needs from a server bench scope: a factory that gathers eight repositories
 * when it is called, and the scope's own session, turns, mode, interceptor, audit, comanda service
 * and notifications. The taxes are the one part the scope does not hold, so the caller supplies
 * them.
 */
#pragma once

#include "data/providers/tax_state.h"
#include "data/repositories/areas_repository.h"
#include "data/repositories/cart_repository.h"
#include "data/repositories/comandas_repository.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/ingredient_repository.h"
#include "data/repositories/pre_sale_repository.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/sales_repository.h"
#include "data/repositories/working_turn_repository.h"
#include "features/cart/cart_notifier.h"
#include "server_bench_scope.h"

namespace brixo::bench {

// The cart notifier's services over a server scope and the active taxes of its repositories.
inline CartServices cartServicesOf(ServerBenchScope& server, TaxState& taxes) {
    // Captures the scope's providers by reference and asks them anew on each call, so the server
    // scope must outlive every use of this factory.
    auto repositories = [&providers = server.repositories] {
        return CartRepositories{providers.cartRepository(),     providers.preSaleRepository(),
                                providers.productRepository(),  providers.comandasRepository(),
                                providers.customerRepository(), providers.areasRepository(),
                                providers.salesRepository(),    providers.workingTurnRepository()};
    };
    return CartServices{repositories, server.auth,     server.turns,
                        taxes,        server.mode,     server.interceptor,
                        server.audit, server.comandas, server.notifications};
}

} // namespace brixo::bench
