#pragma once

#include "features/user_manual/manual_search.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <map>
#include <memory>

namespace brixo {

// The manual screen's state: the content of the current language, the selected section and the search.
// A new screen starts at the first section with an empty search; nothing of it is stored.
class UserManualModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The stored name of the interface language ("system", "es", ...), as the language state gives it.
    Q_PROPERTY(QString languageName READ languageName WRITE setLanguageName NOTIFY contentChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QString selectedId READ selectedId WRITE setSelectedId NOTIFY selectionChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)
    Q_PROPERTY(bool clearVisible READ clearVisible NOTIFY queryChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY queryChanged)
    Q_PROPERTY(bool noResults READ noResults NOTIFY contentChanged)
    // Per section: id, title and icon.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY contentChanged)
    // The rows of the content column: kind ("title", "summary", "heading" or "topic"), text and, for a topic,
    // its card's texts.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY contentChanged)

public:
    explicit UserManualModel(QObject* parent = nullptr);

    [[nodiscard]] QString languageName() const { return m_languageName; }
    void setLanguageName(const QString& name);
    [[nodiscard]] QString query() const { return m_query; }
    void setQuery(const QString& query);
    [[nodiscard]] QString selectedId() const;
    void setSelectedId(const QString& id);
    [[nodiscard]] int selectedIndex() const { return enumIndex(m_selected); }
    [[nodiscard]] bool clearVisible() const { return !m_query.isEmpty(); }
    [[nodiscard]] bool searching() const { return ManualSearch::isActive(m_query); }
    [[nodiscard]] bool noResults() const { return searching() && m_rows.isEmpty(); }
    [[nodiscard]] QVariantList sections() const;
    [[nodiscard]] QVariantList rows() const { return m_rows; }

    // The labels of the chips follow the interface language: rebuilds the rows after it changed.
    Q_INVOKABLE void refreshLabels();

signals:
    void contentChanged();
    void queryChanged();
    void selectionChanged();

private:
    [[nodiscard]] const ManualSearchIndex& index() const;
    void rebuild();

    QString m_languageName;
    QString m_query;
    ManualSectionId m_selected = ManualSectionId::gettingStarted;
    QVariantList m_rows;
};

} // namespace brixo
