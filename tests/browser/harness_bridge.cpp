#include "harness_bridge.h"

#include <QDir>

#include "report.h"

void HarnessBridge::check(const QString& name, bool passed, const QString& detail) {
  // A check that arrives after done() would be lost when the page closes, so
  // it fails the page instead of passing unseen.
  if (m_done) {
    passed = false;
  }
  ++m_checks;
  if (!passed) {
    ++m_failures;
  }
  QString line = (passed ? QStringLiteral("[ok]     ") : QStringLiteral("[FAILED] ")) + name;
  if (m_done) {
    line += QStringLiteral(" (reported after done)");
  }
  if (!detail.isEmpty()) {
    line += QStringLiteral(": ") + detail;
  }
  reportLine(line);
}

void HarnessBridge::note(const QString& text) {
  reportLine(text.isEmpty() ? text : QStringLiteral("         ") + text);
}

void HarnessBridge::done() {
  if (m_done) {
    return;
  }
  m_done = true;
  emit finished();
}

int HarnessBridge::threadCount() const {
  return static_cast<int>(
      QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}
