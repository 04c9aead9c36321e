// Tiled opens and saves Vorna's world, map.txt, through vornamap: opening
// runs `vornamap to-tiled` into a temporary TMX beside the world (the
// tileset world-tiles.tsx and .png stay there, where the map keeps finding
// them) and reads it with Tiled's own TMX format; saving writes a temporary
// TMX with that format in the player's cache folder and runs `vornamap
// from-tiled`, which refuses what the game cannot show and then leaves the
// world as it was. The map carries the world it was opened from and a mark
// of its own, and vornamap keeps each save's world as that map's next base,
// so every save merges with what the world holds by then against what the
// last one wrote. Every rule stays in vornamap.
// Installed by `vornamap install-tiled-extension`.
//
// A world folder may come from anyone: nothing in it is ever run. The
// vornamap run is the one that installed this file, else the first on PATH.

// Its names stay inside this function: Tiled loads every extension into one
// script engine.
(function() {
  var installedBy = "";  // vornamap install-tiled-extension puts its own path here
  var vornamapName = "vornamap";

  function environment(name) {
    var process = new Process();
    var value = process.getEnv(name) || "";
    process.close();
    return value;
  }

  function folderOf(path) {
    var slash = path.lastIndexOf("/");
    return slash < 0 ? "." : slash === 0 ? "/" : path.substring(0, slash);
  }

  function nameOf(path) {
    return path.substring(path.lastIndexOf("/") + 1);
  }

  function listed(path, filters) {
    try {
      return File.directoryEntries(folderOf(path), filters | File.Hidden).indexOf(nameOf(path)) >= 0;
    } catch (e) {
      return false;
    }
  }

  // A regular file, or a link to one: a folder, a pipe or a device is not.
  function isRegularFile(path) {
    return listed(path, File.Files);
  }

  // What is looked at, in order: the installing vornamap, then each folder of
  // PATH that is absolute (an empty or relative entry names whatever folder
  // Tiled runs in, which may be the world's own).
  function places() {
    var list = installedBy !== "" ? [installedBy] : [];
    environment("PATH").split(":").forEach(function(folder) {
      if (folder.charAt(0) === "/") list.push(folder.replace(/\/+$/, "") + "/" + vornamapName);
    });
    return list;
  }

  // The first of those that is an executable regular file.
  function findVornamap() {
    var list = places();
    for (var i = 0; i < list.length; ++i)
      if (listed(list[i], File.Files | File.Executable)) return list[i];
    return "";
  }

  function notFound(world) {
    var installed = installedBy !== "" ? "where it was installed from (" + installedBy + ")" :
      "where it was installed from (no vornamap installed this extension)";
    return "Cannot find vornamap, which turns " + nameOf(world) + " into a Tiled map and back: no executable " +
      "file is " + installed + " nor on PATH (" + environment("PATH") + "). Run vornamap " +
      "install-tiled-extension again, or put vornamap on PATH; a vornamap in the world's folder is never run.";
  }

  // Reasons are kept, the last ones, in the folder where the game keeps its
  // log: Tiled's command line does not print a save's error.
  var keptLines = 200;

  function keep(text) {
    var state = environment("XDG_STATE_HOME");
    if (state.charAt(0) !== "/") state = environment("HOME") + "/.local/state";
    var log = state + "/vorna/tiled.log";
    try {
      var lines = [];
      if (isRegularFile(log)) {
        var old = new TextFile(log, TextFile.ReadOnly);
        lines = old.readAll().split("\n").filter(function(line) { return line !== ""; });
        old.close();
      }
      lines.push(new Date().toISOString() + " " + text.replace(/\n+$/, "").replace(/\n/g, "\n    "));
      File.makePath(folderOf(log));
      var file = new TextFile(log, TextFile.WriteOnly);
      file.write(lines.slice(-keptLines).join("\n") + "\n");
      file.commit();
    } catch (e) {
      tiled.log("Cannot keep the reason in " + log + ": " + e);
    }
    return text;
  }

  // About sixteen letters no one can guess: Qt's Math.random draws from a
  // generator the system seeds.
  function mark() {
    return Math.random().toString(36).substring(2, 10) + Math.random().toString(36).substring(2, 10);
  }

  // A name that nothing has yet, not even a dangling link.
  function unused(folder, prefix) {
    for (;;) {
      var name = folder + "/" + prefix + mark() + ".tmx";
      if (!listed(name, File.AllEntries | File.System)) return name;
    }
  }

  // Opening needs its map beside the world: the tileset beside the map is
  // where Tiled keeps finding it.
  function openingTmx(world) {
    return unused(folderOf(world), "." + nameOf(world) + ".open-");
  }

  // Saving needs no place in the world's folder, so it uses the player's own
  // cache folder, where no one else can leave a link.
  function savingTmx() {
    var cache = environment("XDG_CACHE_HOME");
    if (cache.charAt(0) !== "/") cache = environment("HOME") + "/.cache";
    var folder = cache + "/vorna";
    File.makePath(folder);
    return unused(folder, "tiled-save-");
  }

  // Only the temporary map itself: never a link, never a folder.
  function removeFile(name) {
    if (listed(name, File.Files | File.NoSymLinks)) File.remove(name);
  }

  // The longest vornamap may run. The largest world with the largest atlas
  // opens in a few seconds; a run past this is stopped, so that a folder
  // made to hold Tiled never does.
  var runLimitSeconds = 60;

  // Runs vornamap to its end: its exit code and what it said on its error
  // output; code -1 when it could not run or was stopped.
  function runVornamap(program, words) {
    var process = new Process();
    try {
      if (!process.start(program, words)) return { code: -1, said: "Cannot run " + program + "." };
      if (process.waitForFinished(runLimitSeconds * 1000))
        return { code: process.exitCode, said: process.readStdErr().trim() };
      process.kill();
      process.waitForFinished(5000);
      return { code: -1, said: program + " " + words.join(" ") + " did not finish within " + runLimitSeconds +
        " seconds and was stopped. A world takes a few seconds: a file in the world's folder may be far larger " +
        "than a world needs (vornamap check tells what is wrong with a map file), or the machine is busy; try " +
        "again." };
    } finally {
      process.close();
    }
  }

  function notSaved(world, reason) {
    return "Not saved: nothing was written to " + world + ".\n" + reason;
  }

  function failed(program, words, ran) {
    return ran.said !== "" ? ran.said : program + " " + words.join(" ") + " failed (exit code " + ran.code + ")";
  }

  function readWorld(world) {
    var program = findVornamap();
    if (program === "") throw new Error(keep("Cannot open " + world + ". " + notFound(world)));
    var tmx = openingTmx(world);
    try {
      var words = ["to-tiled", world, tmx];
      var ran = runVornamap(program, words);
      if (ran.code !== 0) throw new Error(keep(failed(program, words, ran)));
      if (ran.said !== "") tiled.warn(keep(ran.said), null);
      return tiled.mapFormat("tmx").read(tmx);
    } finally {
      removeFile(tmx);
    }
  }

  function writeWorld(map, world) {
    var program = findVornamap();
    if (program === "") return keep(notSaved(world, notFound(world)));
    var tmx = savingTmx();
    try {
      var error = tiled.mapFormat("tmx").write(map, tmx);
      if (error) return keep(notSaved(world, "Tiled cannot write the map for vornamap in " + tmx + ": " + error));
      var words = ["from-tiled", tmx, world];
      var ran = runVornamap(program, words);
      if (ran.code !== 0) return keep(notSaved(world, failed(program, words, ran)));
      // A merge with what the world held by then: the cells both sides
      // changed, and where the world's own copy is kept.
      if (ran.said !== "") tiled.warn(keep(ran.said), null);
      return "";
    } finally {
      removeFile(tmx);
    }
  }

  tiled.registerMapFormat("vorna", {
    name: "Vorna world",
    extension: "txt",
    read: readWorld,
    write: writeWorld,
  });
})();
