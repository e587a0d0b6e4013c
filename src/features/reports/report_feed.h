#pragma once

#include "data/providers/stream_value.h"
#include "data/repositories/watch_stream.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace brixo {

// One figure of the reports. It keeps its value for the run, but its watch runs only while something reads
// it: a shown view, or a feed made from it that runs. Hidden, it keeps its last value and starts again when
// it is read again.
class ReportFeed : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by the report providers")
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasValue READ hasValue NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    using QObject::QObject;

    void acquire();
    void release();
    [[nodiscard]] int readers() const { return m_readers; }

    [[nodiscard]] virtual bool loading() const = 0;
    [[nodiscard]] virtual bool hasValue() const = 0;
    [[nodiscard]] virtual QString error() const = 0;
    // What it reads changed (the range, the repositories): a read feed starts again at once, keeping its
    // value until the new watch delivers; an unread one when it is next read.
    virtual void restart() = 0;

signals:
    void changed();

protected:
    virtual void start() = 0;
    virtual void stop() = 0;

private:
    int m_readers = 0;
};

// A feed of T that follows the stream its source makes. Its own stream() lets other feeds follow it without
// a second watch of the same query.
template <class T> class Feed : public ReportFeed {
public:
    using Source = std::function<WatchStream<T>()>;

    explicit Feed(Source source, QObject* parent = nullptr)
        : ReportFeed(parent)
        , m_source(std::move(source)) {}

    [[nodiscard]] const T& value() const { return m_state.value; }
    [[nodiscard]] bool loading() const override { return m_state.loading; }
    [[nodiscard]] bool hasValue() const override { return m_state.loaded; }
    [[nodiscard]] QString error() const override { return m_state.error; }

    void restart() override {
        if (readers() > 0)
            start();
    }

    // Each listener is a reader. It first receives the current value (or error) when the running watch has
    // one, then every later delivery.
    [[nodiscard]] WatchStream<T> stream() {
        return WatchStream<T>([this](typename WatchStream<T>::ResultHandler onResult, QObject* receiver,
                                     Database::ErrorHandler onError) {
            const quint64 id = ++m_lastListener;
            m_listeners.push_back({id, receiver, std::move(onResult), std::move(onError)});
            acquire();
            if (settled())
                QMetaObject::invokeMethod(
                    receiver,
                    [self = QPointer<Feed>(this), id] {
                        if (self && self->settled())
                            self->deliverTo(id);
                    },
                    Qt::QueuedConnection);
            return WatchHandle::onStop([self = QPointer<Feed>(this), id] {
                if (self)
                    self->removeListener(id);
            });
        });
    }

protected:
    void start() override {
        m_state.follow(m_source, this, asDelivered, [this] { delivered(); });
    }
    void stop() override { m_state.stop(); }

    // A value computed here rather than delivered by the watch (a filter applied to the last input).
    void publish(T value) {
        m_state.take(std::move(value));
        delivered();
    }

private:
    struct Listener {
        quint64 id;
        QPointer<QObject> receiver;
        typename WatchStream<T>::ResultHandler onResult;
        Database::ErrorHandler onError;
    };

    [[nodiscard]] bool settled() const { return !m_state.loading && (m_state.loaded || m_state.failure); }

    void delivered() {
        emit changed();
        std::vector<quint64> ids;
        for (const Listener& listener : m_listeners)
            ids.push_back(listener.id);
        for (quint64 id : ids)
            deliverTo(id);
    }

    void deliverTo(quint64 id) {
        const auto listener = std::find_if(m_listeners.begin(), m_listeners.end(),
                                           [id](const Listener& l) { return l.id == id; });
        if (listener == m_listeners.end() || !listener->receiver)
            return;
        if (m_state.failure) {
            if (auto onError = listener->onError)
                onError(m_state.failure);
        } else {
            auto onResult = listener->onResult;
            onResult(m_state.value);
        }
    }

    void removeListener(quint64 id) {
        const auto listener = std::find_if(m_listeners.begin(), m_listeners.end(),
                                           [id](const Listener& l) { return l.id == id; });
        if (listener == m_listeners.end())
            return;
        m_listeners.erase(listener);
        release();
    }

    Source m_source;
    StreamValue<T> m_state;
    std::vector<Listener> m_listeners;
    quint64 m_lastListener = 0;
};

// A feed read once, when first read, and again only after a restart (a new operation mode). Hiding it
// leaves the read to finish.
template <class T> class OnceFeed : public Feed<T> {
public:
    using Feed<T>::Feed;

    void restart() override {
        m_read = false;
        if (this->readers() > 0)
            this->start();
    }

protected:
    void start() override {
        if (std::exchange(m_read, true))
            return;
        Feed<T>::start();
    }
    void stop() override {}

private:
    bool m_read = false;
};

} // namespace brixo
