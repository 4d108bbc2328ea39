// Shared by the real-browser pages: small check helpers that report to the
// harness (window.corvaneHarness), or to the console when the page is opened
// in another browser.
(function (global) {
  "use strict";

  var harness = global.corvaneHarness || {
    check: function (name, passed, detail) {
      console.log((passed ? "ok " : "FAILED ") + name + (detail ? ": " + detail : ""));
    },
    note: function (text) { console.log(text); },
    done: function () { console.log("done"); }
  };
  var finished = false;

  function describe(value) {
    if (typeof value === "string") return JSON.stringify(value);
    if (value === null || value === undefined) return String(value);
    if (typeof value === "function" || typeof value === "object") return typeof value;
    return String(value);
  }

  // check(name, condition[, detail]): one named check; answers the condition.
  function check(name, condition, detail) {
    harness.check(String(name), !!condition, detail === undefined ? "" : String(detail));
    return !!condition;
  }

  // equal(name, actual, expected): strict equality, showing both on failure.
  function equal(name, actual, expected) {
    var same = actual === expected;
    return check(name, same, same ? describe(actual)
                                   : "got " + describe(actual) + ", expected " + describe(expected));
  }

  // throws(name, fn): fn must throw; answers what it threw.
  function throws(name, fn) {
    try {
      var value = fn();
      check(name, false, "no exception; it answered " + describe(value));
    } catch (e) {
      check(name, true, "threw " + e);
      return e;
    }
    return undefined;
  }

  // say(text): a line in plain words, for the demo and the test log.
  function say(text) { harness.note(String(text)); }

  function done() {
    if (finished) return;
    finished = true;
    harness.done();
  }

  // param(name): a query parameter of the page ("tmp" is a scratch folder).
  function param(name) {
    var pairs = global.location.search.replace(/^\?/, "").split("&");
    for (var i = 0; i < pairs.length; i++) {
      var at = pairs[i].indexOf("=");
      var key = decodeURIComponent(at < 0 ? pairs[i] : pairs[i].slice(0, at));
      if (key === name) {
        return at < 0 ? "" : decodeURIComponent(pairs[i].slice(at + 1).replace(/\+/g, " "));
      }
    }
    return null;
  }

  // runChecks(body): runs body after the page has loaded (the browser starts
  // plug-ins lazily, by then at the latest), then ends the page. An exception
  // that escapes body fails the page.
  function runChecks(body) {
    global.addEventListener("load", function () {
      try {
        body();
      } catch (e) {
        check("the page script ran to its end", false, "it threw " + e);
      }
      done();
    });
  }

  // runAsyncChecks(body): the same for a page whose checks end in a later
  // turn of the event loop: body(finish) calls finish() when they are done.
  function runAsyncChecks(body) {
    global.addEventListener("load", function () {
      try {
        body(done);
      } catch (e) {
        check("the page script ran to its end", false, "it threw " + e);
        done();
      }
    });
  }

  // waitUntil(name, ms, step, then): calls step() every few milliseconds
  // until it answers true, then then(); after `ms` the named wait fails the
  // page instead.
  function waitUntil(name, ms, step, then) {
    var started = Date.now();
    var timer = setInterval(function () {
      if (step()) {
        clearInterval(timer);
        then();
      } else if (Date.now() - started > ms) {
        clearInterval(timer);
        check(name, false, "not within " + ms + " ms");
        done();
      }
    }, 5);
  }

  // runWithPlugin(id, body): runChecks for a page that drives the plug-in
  // element `id` in the harness's scratch folder; body(plugin, tmp) runs once
  // the element hands out the root object and the folder is passed, and
  // either failing is the page's failed check.
  function runWithPlugin(id, body) {
    runChecks(function () {
      var plugin = document.getElementById(id);
      if (!equal("the element hands out the root object", typeof plugin, "function")) return;
      var tmp = param("tmp");
      if (!check("the harness passes a scratch folder", !!tmp)) return;
      body(plugin, tmp);
    });
  }

  // pluginElement(doc, type): a new element of the file plug-in, or of the
  // MIME type given, at the end of the body of `doc` (this page's document
  // when none is given). The engine starts the plug-in as it is added.
  function pluginElement(doc, type) {
    doc = doc || global.document;
    var element = doc.createElement("object");
    element.type = type || "application/x-corvane-plugin";
    element.width = 0;
    element.height = 0;
    doc.body.appendChild(element);
    return element;
  }

  // blankFrame(): a new about:blank frame at the end of this page's body, of
  // this page's origin.
  function blankFrame() {
    var frame = global.document.createElement("iframe");
    global.document.body.appendChild(frame);
    return frame;
  }

  global.onerror = function (message, source, line) {
    check("no uncaught script error", false,
          message + " (" + String(source).split("/").pop() + ":" + line + ")");
    done();
  };

  global.check = check;
  global.equal = equal;
  global.throws = throws;
  global.say = say;
  global.done = done;
  global.param = param;
  global.runChecks = runChecks;
  global.runAsyncChecks = runAsyncChecks;
  global.waitUntil = waitUntil;
  global.runWithPlugin = runWithPlugin;
  global.pluginElement = pluginElement;
  global.blankFrame = blankFrame;
})(window);
