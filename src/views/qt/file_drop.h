// Files and folders dropped on a window, handed to its form by path.
#pragma once

#include <QObject>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

namespace vz {

class Host;

class FileDrop : public QObject {
  public:
    using Handler = std::function<void(const std::vector<std::string>& paths)>;
    // Makes `window` take drops of files anywhere on it, its text fields included, which
    // would otherwise take the files' addresses as text.
    FileDrop(QWidget& window, Handler handler, Host& host);
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& window_;
    Handler handler_;
    Host& host_;
};

}  // namespace vz
