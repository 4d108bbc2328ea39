// The demo's script: a small file browser on the file-access plug-in, and a
// tour of it that reports to the browser harness (tests/browser) when the
// page runs there. Plain ES5 with JSDoc types: tsc checks it against
// docs/corvane.d.ts, so the declarations and the demo cannot drift apart.
// @ts-check
"use strict";

/**
 * The harness that tests/browser's browser puts into the window; absent in
 * another browser, where the tour's results go to the console.
 * @typedef {{ check(name: string, passed: boolean, detail: string): void,
 *             note(text: string): void, done(): void }} Harness
 */

/** @type {Harness} */
var harness = /** @type {any} */ (window).corvaneHarness || {
  check: function (name, passed, detail) {
    console.log((passed ? "ok " : "FAILED ") + name + (detail ? ": " + detail : ""));
  },
  note: function (text) { console.log(text); },
  done: function () {}
};

/** @returns {CorvaneFileAccessElement} */
function plugin() {
  return /** @type {CorvaneFileAccessElement} */ (document.getElementById("fio"));
}

/** @param {string} id @returns {HTMLInputElement} */
function input(id) {
  return /** @type {HTMLInputElement} */ (document.getElementById(id));
}

/** @param {string} id @returns {HTMLElement} */
function element(id) {
  return /** @type {HTMLElement} */ (document.getElementById(id));
}

/** @param {string} name @returns {string} */
function queryParameter(name) {
  var pairs = location.search.replace(/^\?/, "").split("&");
  for (var i = 0; i < pairs.length; i++) {
    var at = pairs[i].indexOf("=");
    if (decodeURIComponent(at < 0 ? pairs[i] : pairs[i].slice(0, at)) === name) {
      return at < 0 ? "" : decodeURIComponent(pairs[i].slice(at + 1).replace(/\+/g, " "));
    }
  }
  return "";
}

/**
 * Whether the plug-in in this browser offers a method: the page works with
 * builds that lack some of them, and leaves out what they cannot do.
 * @param {object} object @param {string} method
 */
function offers(object, method) {
  return typeof /** @type {any} */ (object)[method] === "function";
}

// --- Paths ---------------------------------------------------------------

/** The platform's separator, as the plug-in writes it into node paths. */
function separator() {
  return plugin().openNode("x").path.indexOf("\\") >= 0 ? "\\" : "/";
}

/** A node for `name` in the folder `folder`, or for `name` itself when it is absolute. */
function nodeIn(/** @type {string} */ folder, /** @type {string} */ name) {
  if (/^([\/\\]|[A-Za-z]:)/.test(name)) return plugin().openNode(name);
  var node = plugin().openNode(folder);
  if (!offers(node, "append")) return plugin().openNode(folder + separator() + name);
  node.append(name);
  return node;
}

// --- What the page shows ---------------------------------------------------

var state = {
  folder: "",
  // While the tour runs, the page's log shows its steps, not every action.
  touring: false,
  /** @type {CorvaneNode | null} */
  selected: null,
  /** The copy or removal that the progress bar shows. @type {CorvaneOperation | null} */
  operation: null,
  /** What the last one ended with: null, or the plug-in's message. @type {string | null} */
  outcome: /** @type {string | null} */ (null)
};

/** One line in the page's log; failures in red. */
function log(/** @type {string} */ text, /** @type {boolean} */ failed) {
  var line = document.createElement("div");
  line.textContent = text;
  if (failed) line.className = "failed";
  var box = element("log");
  box.appendChild(line);
  box.scrollTop = box.scrollHeight;
}

/**
 * Runs one user action; an exception from the plug-in becomes a log line.
 * Some browsers throw the plug-in's own message, QtWebKit a generic one, so
 * the line takes the plug-in's lastError when it has one.
 * @param {string} what @param {function(): (string|void)} body
 * @returns {boolean}
 */
function act(what, body) {
  try {
    var said = body();
    if (!state.touring) log(what + (said ? ": " + said : ""), false);
    return true;
  } catch (e) {
    var message = plugin().lastError || (e && /** @type {Error} */ (e).message) || String(e);
    log(what + " failed: " + message, true);
    return false;
  }
}

/** A file's size for the listing; folders show none. */
function sizeText(/** @type {CorvaneNode} */ node) {
  var bytes = node.size;
  if (node.isDir || typeof bytes !== "number") return "";
  if (bytes < 0) return "?";
  if (bytes < 1024) return bytes + " B";
  if (bytes < 1024 * 1024) return (bytes / 1024).toFixed(1) + " KiB";
  return (bytes / 1024 / 1024).toFixed(1) + " MiB";
}

/** The last change in UTC, so that the page reads the same in every time zone. */
function modifiedText(/** @type {CorvaneNode} */ node) {
  var ms = node.lastModified;
  if (typeof ms !== "number") return "";
  return ms < 0 ? "?" : new Date(ms).toISOString().slice(0, 16).replace("T", " ");
}

/** The entries of the current folder, folders first, each as a node. */
function listing() {
  var fio = plugin();
  var nodes = [];
  var iterator = fio.getNodesInDir(fio.openNode(state.folder), input("pattern").value);
  for (var node = iterator.next(); node !== undefined; node = iterator.next()) nodes.push(node);
  nodes.sort(function (a, b) {
    if (a.isDir !== b.isDir) return a.isDir ? -1 : 1;
    return a.leafName < b.leafName ? -1 : a.leafName > b.leafName ? 1 : 0;
  });
  return nodes;
}

function showListing() {
  var body = element("entries");
  body.innerHTML = "";
  if (!offers(plugin(), "getNodesInDir")) {
    body.innerHTML = "<tr><td class='missing' colspan='4'>this build of the plug-in lists no folders</td></tr>";
    return [];
  }
  var nodes = listing();
  nodes.forEach(function (node) {
    var row = document.createElement("tr");
    row.className = "entry" + (state.selected && state.selected.path === node.path ? " selected" : "");
    row.setAttribute("data-path", node.path);
    var name = document.createElement("td");
    name.textContent = node.leafName + (node.isDir ? separator() : "");
    var kind = document.createElement("td");
    kind.className = "kind";
    kind.textContent = node.isDir ? "folder" : "file";
    var size = document.createElement("td");
    size.className = "size";
    size.textContent = sizeText(node);
    var modified = document.createElement("td");
    modified.className = "modified";
    modified.textContent = modifiedText(node);
    row.appendChild(name);
    row.appendChild(kind);
    row.appendChild(size);
    row.appendChild(modified);
    row.onclick = function () { select(node); };
    row.ondblclick = function () {
      if (node.isDir) openFolder(node.path);
      else readNote(node.path);
    };
    body.appendChild(row);
  });
  if (nodes.length === 0) {
    var empty = document.createElement("tr");
    empty.innerHTML = "<td class='missing' colspan='4'>no entries</td>";
    body.appendChild(empty);
  }
  return nodes;
}

function select(/** @type {CorvaneNode | null} */ node) {
  state.selected = node;
  var shown = element("selected");
  shown.textContent = node ? node.path : "nothing";
  shown.className = node ? "" : "missing";
  var rows = element("entries").getElementsByTagName("tr");
  for (var i = 0; i < rows.length; i++) {
    var selected = !!node && rows[i].getAttribute("data-path") === node.path;
    rows[i].className = rows[i].className.replace(/ ?selected/, "") + (selected ? " selected" : "");
  }
}

/** @param {string} path */
function openFolder(path) {
  var node = plugin().openNode(path);
  state.folder = node.path;
  input("folder").value = node.path;
  select(null);
  if (!node.exists) {
    element("entries").innerHTML = "";
    if (!state.touring) {
      log("Folder " + node.path + " does not exist yet: \"Make folder\" with an empty name makes it", true);
    }
  } else if (!offers(plugin(), "getNodesInDir")) {
    showListing();
  } else {
    act("Listed " + node.path, function () {
      var pattern = input("pattern").value;
      return showListing().length + " entries" + (pattern ? " for " + pattern : "");
    });
  }
}

/** @param {string} path */
function readNote(path) {
  act("Read " + path, function () {
    var fio = plugin();
    input("note-path").value = path;
    /** @type {HTMLTextAreaElement} */ (document.getElementById("note-text")).value =
        fio.readTextFile(fio.openNode(path));
  });
}

function noteText() {
  return /** @type {HTMLTextAreaElement} */ (document.getElementById("note-text")).value;
}

/** @param {number} bytes */
function megabytes(bytes) { return (bytes / 1048576).toFixed(1) + " MB"; }

/**
 * Runs a copy or removal in the background: the progress bar shows its
 * counts (a full bar once the totals are known) and the cancel button stops
 * it; `then` gets null or the plug-in's message when it has ended.
 * @param {string} what
 * @param {function(CorvaneOperationCallback): CorvaneOperation} start
 * @param {function(string | null): void} then
 */
function inBackground(what, start, then) {
  var bar = /** @type {HTMLProgressElement} */ (document.getElementById("progress"));
  /** @type {number | undefined} */
  var timer;
  function show() {
    var op = state.operation;
    if (!op) return;
    element("progress-count").textContent = op.filesDone + " files, " + megabytes(op.bytesDone);
    if (op.bytesTotal > 0) {
      bar.max = op.bytesTotal;
      bar.value = op.bytesDone;
    } else if (op.done) {
      bar.max = 1;
      bar.value = 1;
    } else {
      bar.removeAttribute("value");  // no total yet: the bar shows that it runs
    }
  }
  var started = false;
  act(what + " started", function () {
    state.operation = start(function (error) {
      show();
      if (timer !== undefined) clearInterval(timer);
      element("progress-bar").style.display = "none";
      state.operation = null;
      state.outcome = error;
      if (!state.touring) log(what + (error === null ? ": done" : ": " + error), error !== null);
      then(error);
    });
    started = true;
  });
  if (!started) return;
  element("progress-what").textContent = what;
  element("progress-bar").style.display = "";
  timer = setInterval(show, 100);
  show();
}

/** Connects the page's buttons to the plug-in, and hides those it cannot serve. */
function wireUp() {
  var fio = plugin();
  var probe = fio.openNode(".");
  ["copy", "move", "remove"].forEach(function (action) {
    var method = action === "copy" ? "copyTo" : action === "move" ? "moveTo" : "remove";
    if (!offers(probe, method)) element(action).style.display = "none";
  });
  if (!offers(probe, "copyToAsync")) {
    input("background").checked = false;
    element("background-label").style.display = "none";
  }
  if (!offers(probe, "copyTo") && !offers(probe, "moveTo")) {
    input("target").style.display = "none";
    element("target-label").style.display = "none";
  }
  element("up").onclick = function () { openFolder(fio.openNode(state.folder).parent.path); };
  element("list").onclick = function () { openFolder(input("folder").value); };
  input("folder").onchange = function () { openFolder(input("folder").value); };
  input("pattern").onchange = input("folder").onchange;

  var defaults = element("defaults").getElementsByTagName("button");
  for (var i = 0; i < defaults.length; i++) {
    defaults[i].onclick = function (/** @type {MouseEvent} */ event) {
      var name = /** @type {CorvaneDefaultDirName} */ (
          /** @type {HTMLElement} */ (event.target).getAttribute("data-dir"));
      openFolder(fio.getDefaultDir(name).path);
    };
  }

  element("copy").onclick = function () {
    var source = state.selected;
    if (!source) return log("Select an entry first", true);
    var target = nodeIn(state.folder, input("target").value);
    var what = "Copied " + source.leafName + " to " + target.path;
    if (input("background").checked && offers(source, "copyToAsync")) {
      var from = source;
      return inBackground(what, function (callback) { return from.copyToAsync(target, callback); },
                          function () { showListing(); });
    }
    if (act(what, function () { source && source.copyTo(target); })) showListing();
  };
  element("move").onclick = function () {
    var source = state.selected;
    if (!source) return log("Select an entry first", true);
    var target = nodeIn(state.folder, input("target").value);
    if (act("Moved " + source.leafName, function () {
          if (!source) return;
          source.moveTo(target);
          return "now " + source.path;  // the node follows its entry
        })) {
      showListing();
      select(null);
    }
  };
  element("remove").onclick = function () {
    var doomed = state.selected;
    if (!doomed) return log("Select an entry first", true);
    var what = "Removed " + doomed.path;
    if (input("background").checked && offers(doomed, "removeAsync")) {
      var node = doomed;
      return inBackground(what, function (callback) { return node.removeAsync(callback); },
                          function () {
                            select(null);
                            showListing();
                          });
    }
    if (act(what, function () { doomed && doomed.remove(); })) {
      select(null);
      showListing();
    }
  };
  element("cancel").onclick = function () {
    if (state.operation) state.operation.cancel();
  };
  element("make-folder").onclick = function () {
    var name = input("new-folder").value;
    var folder = name ? nodeIn(state.folder, name) : fio.openNode(state.folder);
    if (act("Made folder " + folder.path, function () { fio.makeDirectory(folder); }))
      openFolder(name ? state.folder : folder.path);
  };

  element("read-note").onclick = function () { readNote(input("note-path").value); };
  element("write-note").onclick = function () {
    var note = fio.openNode(input("note-path").value);
    if (act("Wrote " + note.path, function () { fio.writeTextFile(note, noteText()); })) showListing();
  };
  element("append-note").onclick = function () {
    var note = fio.openNode(input("note-path").value);
    if (act("Appended to " + note.path, function () { fio.appendTextFile(note, noteText()); }))
      showListing();
  };
}

// --- The tour --------------------------------------------------------------

/**
 * One step of the tour: body does what a person would do and reports its
 * checks; an exception fails the step and the tour goes on. A step that needs
 * a method this build lacks ("getNodesInDir", "node.copyTo") is left out.
 * @param {string} title @param {string[]} needs @param {function(): void} body
 */
function step(title, needs, body) {
  harness.note("");
  harness.note(title);
  var node = plugin().openNode(".");
  var missing = needs.filter(function (need) {
    return need.indexOf("node.") === 0 ? !offers(node, need.slice(5)) : !offers(plugin(), need);
  });
  if (missing.length) {
    harness.note("Left out: this build of the plug-in does not offer " + missing.join(", ") + " yet.");
    log("\u2013 " + title + " (left out: no " + missing.join(", ") + " in this build)", false);
    return;
  }
  var failuresBefore = tourFailures;
  try {
    body();
  } catch (e) {
    check(title + ": the step ran to its end", false, "it threw " + e);
  }
  var failed = tourFailures > failuresBefore;
  log((failed ? "\u2717 " : "\u2713 ") + title, failed);
}

var tourFailures = 0;

/** @param {string} name @param {boolean} passed @param {string} [detail] */
function check(name, passed, detail) {
  harness.check(name, passed, detail || "");
  if (!passed) ++tourFailures;
  return passed;
}

/** @param {function(): void} body @returns {boolean} */
function throws(body) {
  try {
    body();
    return false;
  } catch (e) {
    return true;
  }
}

/** @param {string} scratch */
function tour(scratch) {
  var fio = plugin();
  var sep = separator();
  input("background").checked = false;
  /** @param {string} name */
  function at(name) { return scratch + sep + name.split("/").join(sep); }

  step("The browser finds the plug-in and the page gets its root object", [], function () {
    var found = navigator.plugins.namedItem("Corvane");
    check("navigator.plugins lists Corvane", !!found, found ? found.description : "");
    check("the <object> element carries the plug-in's methods", typeof fio.openNode === "function");
  });

  step("Make a folder and write a note into it", ["makeDirectory"], function () {
    var notes = fio.openNode(at("notes"));
    fio.makeDirectory(notes);
    check("makeDirectory made " + notes.path, notes.exists && notes.isDir);
    check("making it again throws", throws(function () { fio.makeDirectory(notes); }));
    var todo = nodeIn(notes.path, "todo.txt");
    fio.writeTextFile(todo, "Buy milk\n");
    fio.appendTextFile(todo, "Caf\u00e9 at 10 with J\u00fcrgen \u2013 \u20ac4\n");
    var text = fio.readTextFile(todo);
    check("the note reads back as written: " + JSON.stringify(text),
          text === "Buy milk\nCaf\u00e9 at 10 with J\u00fcrgen \u2013 \u20ac4\n");
    fio.writeTextFile(fio.openNode(at("readme.md")), "# Scratch\n");
    fio.writeTextFile(fio.openNode(at("data.csv")), "a,b\n1,2\n");
    fio.writeBase64ToFile(fio.openNode(at("dot.png")),
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
    check("writeBase64ToFile stored a picture", fio.openNode(at("dot.png")).exists);
  });

  step("Sizes, dates and the last error", [], function () {
    var todo = fio.openNode(at("notes/todo.txt"));
    // The writer put a byte order mark in front of the UTF-8 text.
    var bytes = 3 + unescape(encodeURIComponent(fio.readTextFile(todo))).length;
    check("size is the note's bytes: " + todo.size, todo.size === bytes);
    check("a folder's size is 0", fio.openNode(at("notes")).size === 0);
    check("lastModified is today: " + new Date(todo.lastModified).toISOString(),
          Math.abs(Date.now() - todo.lastModified) < 24 * 3600 * 1000);
    var missing = fio.openNode(at("missing.txt"));
    check("a missing file has size -1", missing.size === -1 && missing.lastModified === -1);
    var thrown = throws(function () { fio.readTextFile(missing); });
    check("reading it throws, and lastError tells why: " + fio.lastError, thrown &&
          fio.lastError === "readTextFile: File " + missing.path + " does not exists");
    fio.readTextFile(todo);
    check("a call that succeeds empties lastError", fio.lastError === "");
  });

  step("Open nodes by name: append and clone", ["node.append", "node.clone"], function () {
    var notes = fio.openNode(at("notes"));
    var todo = notes.clone();
    todo.append("todo.txt");
    check("clone() is a second node for the same path", todo !== notes);
    check("append(\"todo.txt\") re-points the clone into the folder: " + todo.path,
          todo.path === at("notes/todo.txt") && notes.path === at("notes"));
  });

  step("List the folder, with and without a pattern", ["getNodesInDir"], function () {
    openFolder(scratch);
    var names = listing().map(function (node) { return node.leafName; });
    check("the listing holds every entry: " + names.join(", "),
          names.join(",") === "notes,data.csv,dot.png,readme.md");
    input("pattern").value = "*.md;*.CSV";
    openFolder(scratch);
    names = listing().map(function (node) { return node.leafName; });
    check("the pattern *.md;*.CSV keeps folders and the matching files: " + names.join(", "),
          names.join(",") === "notes,data.csv,readme.md");
    input("pattern").value = "";
  });

  step("Copy, move and remove", ["node.copyTo", "node.moveTo", "node.remove"], function () {
    var todo = fio.openNode(at("notes/todo.txt"));
    var copy = fio.openNode(at("notes/todo-copy.txt"));
    todo.copyTo(copy);
    check("copyTo made " + copy.path + " with the same text",
          fio.readTextFile(copy) === fio.readTextFile(todo));
    check("copying onto an existing entry throws", throws(function () { todo.copyTo(copy); }));
    var archive = fio.openNode(at("archive"));
    fio.makeDirectory(archive);
    copy.moveTo(archive);
    check("moveTo into a folder keeps the name and re-points the node: " + copy.path,
          copy.path === at("archive/todo-copy.txt") && copy.exists &&
          !fio.openNode(at("notes/todo-copy.txt")).exists);
    fio.openNode(at("notes")).copyTo(fio.openNode(at("notes-backup")));
    var backup = fio.openNode(at("notes-backup"));
    check("copyTo copies a folder tree", fio.openNode(at("notes-backup/todo.txt")).exists);
    backup.remove();
    check("remove takes a folder tree away", !backup.exists);
  });

  step("The product's default folders", ["getDefaultDir"], function () {
    var sub = { savepath: "Macros", datapath: "Datasources", downpath: "Downloads", logpath: "" };
    /** @type {CorvaneDefaultDirName[]} */
    var names = ["savepath", "datapath", "downpath", "logpath"];
    names.forEach(function (name) {
      var path = fio.getDefaultDir(name).path;
      var tail = sep + "Corvane" + (sub[name] ? sep + sub[name] : "");
      check("getDefaultDir(\"" + name + "\") is " + path, path.slice(-tail.length) === tail);
    });
    check("an unknown name throws",
          throws(function () { fio.getDefaultDir(/** @type {any} */ ("SavePath")); }));
  });

  step("The page's buttons do the same", ["getNodesInDir", "node.copyTo", "node.moveTo", "node.remove"],
       function () {
    /** @param {string} id */
    function click(id) { element(id).click(); }
    openFolder(scratch);
    input("new-folder").value = "drafts";
    click("make-folder");
    check("\"Make folder\" made drafts", fio.openNode(at("drafts")).isDir);
    input("new-folder").value = "";
    input("note-path").value = at("drafts/idea.txt");
    /** @type {HTMLTextAreaElement} */ (document.getElementById("note-text")).value = "An idea\n";
    click("write-note");
    check("\"Write\" wrote the note", fio.readTextFile(fio.openNode(at("drafts/idea.txt"))) === "An idea\n");
    select(fio.openNode(at("drafts")));
    input("target").value = "drafts-copy";
    click("copy");
    check("\"Copy\" copied the selected folder", fio.openNode(at("drafts-copy/idea.txt")).exists);
    select(fio.openNode(at("drafts-copy")));
    input("target").value = "archive";
    click("move");
    check("\"Move\" moved it into archive", fio.openNode(at("archive/drafts-copy/idea.txt")).exists &&
                                              !fio.openNode(at("drafts-copy")).exists);
    ["archive", "drafts"].forEach(function (name) {
      select(fio.openNode(at(name)));
      click("remove");
      check("\"Remove\" removed " + name, !fio.openNode(at(name)).exists);
    });
    click("defaults-savepath");
    check("\"Macros\" opened the default folder", state.folder === fio.getDefaultDir("savepath").path);
    click("up");
    check("\"Up\" opened the folder above", state.folder === fio.getDefaultDir("logpath").path);
  });

  step("Leave the browser showing the scratch folder and the note", [], function () {
    openFolder(scratch);
    readNote(at("notes/todo.txt"));
    select(fio.openNode(at("notes")));
    input("target").value = "notes-copy";
    check("the note is in the editor", noteText() === fio.readTextFile(fio.openNode(at("notes/todo.txt"))));
  });
}

/**
 * The tour's last step, in the background: the buttons copy and remove with
 * the progress bar, and the cancel button stops a copy; `finished` is called
 * when it is over.
 * @param {string} scratch @param {function(): void} finished
 */
function backgroundTour(scratch, finished) {
  var fio = plugin();
  var title = "Copy and remove in the background, with the progress bar and cancel";
  if (!offers(fio.openNode("."), "copyToAsync")) {
    step(title, ["node.copyToAsync"], function () {});
    return finished();
  }
  harness.note("");
  harness.note(title);
  var failuresBefore = tourFailures;
  var sep = separator();
  /** @param {string} name */
  function at(name) { return scratch + sep + name; }
  /** Waits until no operation runs. @param {function(): void} then */
  function whenIdle(then) {
    var waiting = setInterval(function () {
      if (state.operation) return;
      clearInterval(waiting);
      then();
    }, 10);
  }
  /** @param {string} id @param {function(): void} then */
  function clickAndWait(id, then) {
    element(id).click();
    whenIdle(then);
  }
  input("background").checked = true;
  openFolder(scratch);
  select(fio.openNode(at("notes")));
  input("target").value = "notes-background";
  clickAndWait("copy", function () {
    check("\"Copy\" in the background copied the folder", state.outcome === null &&
          fio.openNode(at("notes-background") + sep + "todo.txt").exists);
    input("target").value = "notes-cancelled";
    element("copy").click();
    element("cancel").click();
    whenIdle(function () {
      check("\"Cancel\" stopped the copy, or it was done already: " + state.outcome,
            state.outcome === null || state.outcome === "NodeObject::copyTo: cancelled");
      select(fio.openNode(at("notes-background")));
      clickAndWait("remove", function () {
        select(fio.openNode(at("notes-cancelled")));
        clickAndWait("remove", function () {
          check("\"Remove\" in the background removed both copies",
                !fio.openNode(at("notes-background")).exists &&
                !fio.openNode(at("notes-cancelled")).exists);
          var failed = tourFailures > failuresBefore;
          log((failed ? "\u2717 " : "\u2713 ") + title, failed);
          openFolder(scratch);
          finished();
        });
      });
    });
  });
}

/**
 * The picture of docs/demo.png: the folder that tools/demo.sh laid out with
 * fixed names, sizes and dates, its note open, and one failed action in the
 * log to show the plug-in's message.
 * @param {string} folder
 */
function scene(folder) {
  var fio = plugin();
  var sep = separator();
  openFolder(folder);
  readNote(folder + sep + "notes" + sep + "todo.txt");
  select(fio.openNode(folder + sep + "notes"));
  input("target").value = "notes-copy";
  input("new-folder").value = "notes";
  element("make-folder").click();
  input("new-folder").value = "";
  harness.check("the scene shows its folder", listing().length > 0, folder);
}

window.addEventListener("load", function () {
  var fio = plugin();
  var info = element("plugin-info");
  var found = navigator.plugins.namedItem("Corvane");
  if (!found || typeof fio.openNode !== "function") {
    info.textContent = "the browser has no Corvane plug-in (see docs/install.md)";
    harness.check("the browser runs the Corvane plug-in", false, "");
    harness.done();
    return;
  }
  info.textContent = found.name + " \u2014 " + found.description + " (" + found.filename + ")";
  wireUp();
  var shown = queryParameter("scene");
  if (shown) {
    scene(shown);
    harness.done();
    return;
  }
  var scratch = queryParameter("tmp");
  input("note-path").value = (scratch || fio.getDefaultDir("datapath").path) + separator() + "note.txt";
  if (scratch && queryParameter("tour") !== "no") {
    log("A tour in the scratch folder " + scratch + ":", false);
    state.touring = true;
    var top = fio.openNode(scratch).path;
    tour(top);
    backgroundTour(top, function () {
      state.touring = false;
      input("background").checked = offers(fio.openNode("."), "copyToAsync");
      harness.done();
    });
    return;
  }
  openFolder(scratch || fio.getDefaultDir("datapath").parent.path);
  harness.done();
});
