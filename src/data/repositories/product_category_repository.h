/*
 * Joins reading, watching and writing of product categories in one abstract interface, adding no
 * operations of its own.
 */
#pragma once

#include "data/records/product_category.h"
#include "data/repositories/repository_bases.h"

namespace brixo {

class ProductCategoryRepository : public ReadOnlyRepository<ProductCategory>,
                                  public WatchableRepository<ProductCategory>,
                                  public WriteRepository<ProductCategory> {};

} // namespace brixo
