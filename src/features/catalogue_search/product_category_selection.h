#pragma once

#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brixo {

// Which products a search keeps by category: all of them, those without a category, or those of one.
class ProductCategorySelection {
    Q_GADGET
    QML_VALUE_TYPE(productCategorySelection)
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    Q_PROPERTY(QString categoryId READ categoryId CONSTANT)

public:
    enum class Kind { all, uncategorized, byCategory };
    Q_ENUM(Kind)

    ProductCategorySelection() = default;
    [[nodiscard]] static ProductCategorySelection all() { return {}; }
    [[nodiscard]] static ProductCategorySelection uncategorized() { return {Kind::uncategorized, {}}; }
    [[nodiscard]] static ProductCategorySelection byCategory(QString id) {
        return {Kind::byCategory, std::move(id)};
    }

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] QString categoryId() const { return m_categoryId; }
    // Whether a product of this category (none: without one) is kept.
    [[nodiscard]] bool keeps(const std::optional<QString>& productCategoryId) const;

    bool operator==(const ProductCategorySelection&) const = default;

private:
    ProductCategorySelection(Kind kind, QString id)
        : m_kind(kind)
        , m_categoryId(std::move(id)) {}

    Kind m_kind = Kind::all;
    QString m_categoryId;
};

} // namespace brixo
