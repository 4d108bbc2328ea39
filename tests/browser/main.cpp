// A minimal real browser for the plug-ins' pages: loads one local page and
// reports what its script checked.
//   corvane_browser [--timeout-ms N] [--show] [--screenshot FILE.png] [--origin ORIGIN]
//                   PAGE [NAME=VALUE ...]
// The NAME=VALUE pairs reach the page as its query string. --origin loads the
// page from ORIGIN (such as https://app.example) instead of as a local file:
// the harness serves the page's folder there (see ServedPages). --show puts the
// page in a window for a person and runs until the window is closed;
// --screenshot saves the whole page as it stands when the run ends. The exit
// status is 0 only when the page passed (see PageRun).
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QUrlQuery>
#include <cstdio>

#include "crash_report.h"
#include "page_run.h"

namespace {

bool parseOptions(const QStringList& args, Options& options) {
  for (int i = 1; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (arg == QLatin1String("--timeout-ms") && i + 1 < args.size()) {
      bool ok = false;
      options.timeoutMs = args[++i].toInt(&ok);
      if (!ok || options.timeoutMs <= 0) {
        return false;
      }
      options.timeoutGiven = true;
    } else if (arg == QLatin1String("--show")) {
      options.show = true;
    } else if (arg == QLatin1String("--screenshot") && i + 1 < args.size()) {
      options.screenshot = args[++i];
    } else if (arg == QLatin1String("--origin") && i + 1 < args.size()) {
      options.origin = QUrl(args[++i]);
      if (!options.origin.isValid() || options.origin.host().isEmpty()) return false;
    } else if (options.page.isEmpty()) {
      options.page = arg;
    } else if (arg.contains(QLatin1Char('='))) {
      options.query.addQueryItem(arg.section(QLatin1Char('='), 0, 0),
                                 arg.section(QLatin1Char('='), 1));
    } else {
      return false;
    }
  }
  return !options.page.isEmpty();
}

QUrl pageUrl(const Options& options) {
  QUrl url = QUrl::fromLocalFile(QFileInfo(options.page).absoluteFilePath());
  if (!options.origin.isEmpty()) {
    url = options.origin;
    url.setPath(QLatin1Char('/') + QFileInfo(options.page).fileName());
  }
  url.setQuery(options.query);
  return url;
}

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer sinceStart;
  sinceStart.start();
  reportCrashes();
  QApplication app(argc, argv);

  Options options;
  if (!parseOptions(app.arguments(), options)) {
    std::fprintf(
        stderr,
        "usage: %s [--timeout-ms N] [--show] [--screenshot FILE.png] [--origin ORIGIN] PAGE "
        "[NAME=VALUE ...]\n",
        argv[0]);
    return 2;
  }
  PageRun run(sinceStart, options);
  return run.run(pageUrl(options));
}
