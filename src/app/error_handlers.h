#pragma once

#include <QApplication>

namespace brixo {

// Qt's and QML's warnings and errors are logged as errors under "brixo" and then printed as Qt would.
void installMessageHandler();

// The application object: an exception that reaches the event loop is logged as a platform error and
// counted as handled, so the process keeps running.
class BrixoApplication : public QApplication {
public:
    BrixoApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace brixo
