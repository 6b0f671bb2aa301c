// The page's persistent folder: the per-user data folder of the desktop (~/.local/share/zorel-cubes)
// on IndexedDB, made the working folder, so files the game writes by a relative name survive a reload.
// Its stored state is read before main runs; every change is written back after the C++ code that made
// it has returned, in one IndexedDB transaction, so a file replaced by writing a new one and renaming it
// is stored whole or not at all. Carried in the game's .js (--pre-js).
Module.preRun = [].concat(Module.preRun || [], function () {
  var folder = "/home/web_user/.local/share/zorel-cubes";
  FS.mkdirTree(folder);
  FS.mount(IDBFS, {}, folder);
  FS.chdir(folder);
  // An IndexedDB whose open never answers (a browser's storage stuck or turned off in a way that throws
  // nothing) must not keep the game from starting: after the time limit the folder stays in memory for
  // this visit, a late answer is dropped (it would overwrite what the game wrote since), and nothing is
  // stored.
  var OPEN_LIMIT_MS = 3000;
  var inMemory = false;
  var openDatabase = IDBFS.getDB;
  IDBFS.getDB = function (name, callback) {
    if (inMemory) return callback(new Error("the folder is kept in memory for this visit"));
    var answered = false;
    var timer = setTimeout(function () {
      if (answered) return;
      answered = true;
      inMemory = true;
      callback(new Error("IndexedDB did not answer in " + OPEN_LIMIT_MS / 1000 + " s"));
    }, OPEN_LIMIT_MS);
    openDatabase(name, function (err, db) {
      if (answered) return;
      answered = true;
      clearTimeout(timer);
      callback(err, db);
    });
  };
  var syncing = false, again = false;
  function store() {
    if (inMemory) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error("[error] the persistent folder could not be stored: " + err);
      if (again) {
        again = false;
        store();
      }
    });
  }
  function absolute(path) { return path.charAt(0) === "/" ? path : FS.cwd() + "/" + path; }
  var pending = false;
  function changed(path) {
    if (pending || path.indexOf(folder + "/") !== 0) return;
    pending = true;
    // Once the C++ code that made the change has returned: a replace-by-rename is then complete.
    setTimeout(function () {
      pending = false;
      store();
    }, 0);
  }
  // The file system's own calls, watched: emscripten offers change callbacks only in its debug build.
  function watch(name, pathOf) {
    var call = FS[name];
    FS[name] = function () {
      var result = call.apply(FS, arguments);
      changed(pathOf.apply(null, arguments));
      return result;
    };
  }
  addRunDependency("persistent-folder");
  FS.syncfs(true, function (err) {
    if (inMemory) {
      // Said once, here: the game plays on, its files in memory.
      var note = "The browser's storage does not answer: this visit's saves will not last.";
      console.warn("[warning] " + note + " (" + err + ")");
      if (Module.zorelNotice) Module.zorelNotice(note);
    } else if (err) {
      console.error("[error] the persistent folder could not be read: " + err);
    }
    // Watched only from here: reading the stored state in writes files too.
    watch("write", function (stream) { return stream.path || ""; });
    watch("rename", function (from, to) { return absolute(to); });
    ["unlink", "rmdir", "mkdir", "truncate"].forEach(function (name) {
      watch(name, function (path) { return typeof path === "string" ? absolute(path) : folder + "/"; });
    });
    removeRunDependency("persistent-folder");
  });
});
