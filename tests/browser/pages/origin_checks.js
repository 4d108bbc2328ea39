// Shared by the allowed-origins pages: what a refused element shows.
(function (global) {
  "use strict";

  var methods = ["openNode", "readTextFile", "writeTextFile", "appendTextFile", "getNodesInDir",
                 "getDefaultDir", "makeDirectory", "writeBase64ToFile"];
  var node = { exists: false, path: "/tmp/corvane-refused", isDir: false, isWritable: true };

  // What an element does that a refused one must not, in words; empty when it
  // is refused as it should be. A frame of another origin posts this to its
  // parent, which alone can report.
  global.refusals = function (element) {
    var failed = [];
    if (typeof element !== "function") failed.push("the element is no plug-in object");
    methods.forEach(function (name) {
      if (typeof element[name] !== "function") failed.push(name + " is no member");
      try {
        element[name](name === "openNode" || name === "getDefaultDir" ? "/tmp" : node, "x");
        failed.push(name + " did not throw");
      } catch (e) {
        if (e instanceof TypeError) failed.push(name + " threw " + e);
      }
    });
    return failed;
  };

  global.expectRefused = function (what, element) {
    var failed = global.refusals(element);
    global.check(what + ": every method throws, every member stays", failed.length === 0,
                 failed.join("; "));
  };
})(window);
