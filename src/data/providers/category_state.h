#pragma once

#include "data/providers/stream_value.h"
#include "data/repositories/watch_stream.h"

#include <QObject>
#include <functional>
#include <vector>

namespace brixo {

class RepositoryProviders;

// A kind of categories for the rest of the run from the first read, following the data and the operation
// mode: the properties and the signal every kind has.
class CategoryState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loaded READ loaded NOTIFY categoriesChanged)
    Q_PROPERTY(QString error READ error NOTIFY categoriesChanged)

public:
    [[nodiscard]] virtual bool loaded() const = 0;
    [[nodiscard]] virtual QString error() const = 0;

signals:
    void categoriesChanged();

protected:
    // A mode change follows the new repository's watch, once the categories were first read.
    CategoryState(RepositoryProviders& repositories, QObject* parent);

    virtual void start() = 0;

    RepositoryProviders& m_repositories;
    bool m_started = false;
};

// The categories of one record type, watched through the stream the kind names.
template <class Category> class CategoryStateOf : public CategoryState {
public:
    using Watch = std::function<WatchStream<std::vector<Category>>(RepositoryProviders&)>;

    // The first reader starts the stream.
    [[nodiscard]] const std::vector<Category>& categories() {
        if (!m_started)
            start();
        return m_categories.value;
    }
    [[nodiscard]] bool loaded() const override { return m_categories.loaded; }
    [[nodiscard]] QString error() const override { return m_categories.error; }

protected:
    CategoryStateOf(RepositoryProviders& repositories, Watch watch, QObject* parent)
        : CategoryState(repositories, parent)
        , m_watch(std::move(watch)) {}

    void start() override {
        m_started = true;
        m_categories.follow([this] { return m_watch(m_repositories); }, this, asDelivered,
                            [this] { emit categoriesChanged(); });
    }

private:
    Watch m_watch;
    StreamValue<std::vector<Category>> m_categories;
};

} // namespace brixo
