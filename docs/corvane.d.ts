// Types for page script that drives the Corvane plug-ins (release 1.0.0).
// docs/script-api.md describes every member, its messages and its examples.
//
//   <object id="fio" type="application/x-corvane-plugin"></object>
//   const fio = document.getElementById("fio") as CorvaneFileAccessElement;
//   /** @type {CorvaneFileAccessElement} */ (in JavaScript with checkJs)
//
// Every failing call throws in the calling script (an Error whose message is
// the plug-in's text in Gecko-family browsers, a generic one in WebKit);
// CorvaneFileAccess.lastError keeps the text in every browser.

/** What every node-taking method asks of its argument: a node, or any object with these three. */
interface CorvaneNodeLike {
  readonly exists: boolean;
  readonly path: string;
  readonly isDir: boolean;
}

/**
 * What the appending writers ask of their argument besides: they read `isWritable` too. A node
 * has it; an object of script's own that lacks it fails with "Could not get property isWritable".
 */
interface CorvaneWritableNodeLike extends CorvaneNodeLike {
  readonly isWritable: boolean;
}

/**
 * One path of the local file system. It keeps nothing open and caches
 * nothing: every test reads the file system at the moment it is read.
 */
interface CorvaneNode extends CorvaneNodeLike {
  /** The normalised path: the platform's separator (either slash is taken), one trailing separator dropped. */
  readonly path: string;
  /** The path's last component. */
  readonly leafName: string;
  /** A new node for the folder above; directly below a root (`/tmp`, `C:\Users`), a node for the same path. */
  readonly parent: CorvaneNode;
  readonly exists: boolean;
  readonly isDir: boolean;
  /** Linux, macOS: the owner's write bit. Windows: whether the file opens for writing; false for folders. Asking of a missing path creates an empty file there. */
  readonly isWritable: boolean;
  /** Linux, macOS: the owner's read bit. Windows: whether the file opens for reading. */
  readonly isReadable: boolean;
  /** The size in bytes, links followed; 0 for a folder; -1 when it cannot be read. */
  readonly size: number;
  /** The last change in milliseconds since 1970, as `new Date()` takes it, links followed; -1 when it cannot be read. */
  readonly lastModified: number;

  /** Re-points this node to the entry `name` inside its path; nothing is created. The other slash in `name` becomes a separator. */
  append(name: string): void;
  /** A second node for the same path. */
  clone(): CorvaneNode;
  /** Copies this file or folder tree to `target`, which must not exist yet. */
  copyTo(target: CorvaneNodeLike): void;
  /** Renames this file or folder to `target`, or into it when `target` is a folder; this node then names the new place. Linux, macOS: a file of the target's name is replaced. */
  moveTo(target: CorvaneNodeLike): void;
  /** Deletes this file, or this folder with everything in it; a missing path is no error. */
  remove(): void;
  /** copyTo in the background: throws at once what copyTo throws before it copies anything; otherwise the copy runs while the page goes on, and `callback` gets null or copyTo's message. */
  copyToAsync(target: CorvaneNodeLike, callback?: CorvaneOperationCallback | null): CorvaneOperation;
  /** remove in the background: throws at once what remove throws before it removes anything; otherwise as copyToAsync. */
  removeAsync(callback?: CorvaneOperationCallback | null): CorvaneOperation;
}

/** Called once on the page's thread when a background operation ends: null on success, else the message (also after a cancel). */
type CorvaneOperationCallback = (error: string | null) => void;

/** A copy or removal that runs in the background. The counts grow while it runs. */
interface CorvaneOperation {
  /** True once it has ended and its callback was called (or was due, without one). */
  readonly done: boolean;
  /** Files and links copied or removed so far; a removal counts the folders inside too. */
  readonly filesDone: number;
  /** Bytes copied so far, the file under way included; 0 for a removal and for a hard-linked file. */
  readonly bytesDone: number;
  /** -1 until the tree is counted (before the work starts), then the counted totals; the final counts once it has ended whole. */
  readonly filesTotal: number;
  readonly bytesTotal: number;
  /** Asks the work to stop; the callback then gets "NodeObject::copyTo: cancelled" or "NodeObject::remove: cancelled". No effect once it has ended. */
  cancel(): void;
}

/** A folder's listing, taken when it was made; one pass, one new node per call. */
interface CorvaneNodeIterator {
  /** The next entry, or undefined at the end (and after it). */
  next(): CorvaneNode | undefined;
}

/** The product's four default folders. */
type CorvaneDefaultDirName = "savepath" | "datapath" | "downpath" | "logpath";

/** The file-access plug-in's root object (MIME type application/x-corvane-plugin). */
interface CorvaneFileAccess {
  /** A node for `path` (not empty); the path need not exist. */
  openNode(path: string): CorvaneNode;
  /** The whole file as UTF-8 text, without a leading byte order mark. */
  readTextFile(node: CorvaneNodeLike): string;
  /** Replaces the file's content with a byte order mark and `text`; creates the file. `isWritable` is read when `exists` is true. */
  writeTextFile(node: CorvaneWritableNodeLike | (CorvaneNodeLike & { readonly exists: false }), text: string): void;
  /** Appends `text` (no mark); creates the file. */
  appendTextFile(node: CorvaneWritableNodeLike, text: string): void;
  /** Appends the bytes that the Base64 text `data` decodes to; creates the file. */
  writeBase64ToFile(node: CorvaneWritableNodeLike, data: string): void;
  /** A node for the folder that the product's settings name, or the default one; nothing is created. */
  getDefaultDir(name: CorvaneDefaultDirName): CorvaneNode;
  /** Makes the folder that `node` names (its parent must exist). */
  makeDirectory(node: CorvaneNodeLike): void;
  /** The folder's entries, unfiltered. */
  getNodesInDir(node: CorvaneNodeLike): CorvaneNodeIterator;
  /** The folder's entries; with a pattern such as "*.txt;*.csv" files are filtered by their name's end, sub-folders always listed. An explicit undefined or null fails: leave the pattern out instead. */
  getNodesInDir(node: CorvaneNodeLike, pattern: string): CorvaneNodeIterator;
  /** The message of this element's last failed call (root, nodes, iterators); "" at first and after a method call that succeeded; property reads that succeed leave it. WebKit throws a generic text: read this instead. */
  readonly lastError: string;
}

/** The command-bridge plug-in's root object (MIME type application/x-corvane-si-plugin, Windows). */
interface CorvaneScriptingInterface {
  /** Loads the connector and starts its server on the pipe; no name, undefined or null (or a second argument) give an empty one. */
  initServer(pipeName?: string | null): void;
  /** Stops the connector's server; queued commands can still be fetched. */
  stopServer(): void;
  /** Every waiting command as one JSON-like text: [{"clientId": 3, "request": "..."},...]; "[]" when none wait. Not always JSON: a request's \v and other control characters make JSON.parse throw (script-api.md shows a fix-up). */
  queryForCommands(): string;
  /** Sends `response` to the client that sent the command; a fractional id is truncated. Sets errorCode only. */
  setCommandResult(clientId: number, response: string): void;
  /** The outcome of the last operation that sets it (initServer, setCommandResult, any failure): 0 at first, -1 for the bridge's own failures, else the connector's code. */
  readonly errorCode: number;
  /** The text of the last initServer or failure: "OK" at first. */
  readonly errorDescription: string;
  /** The browser's process id as the connector reports it. */
  readonly browserProcessId: number;
}

/** The embedded elements: <object> elements whose script face is the plug-in's root object. */
type CorvaneFileAccessElement = HTMLObjectElement & CorvaneFileAccess;
type CorvaneScriptingInterfaceElement = HTMLObjectElement & CorvaneScriptingInterface;
