// Tiled opens and saves Vorna's world, map.txt, through vornamap: opening
// runs `vornamap to-tiled` into a temporary TMX beside the world (the
// tileset world-tiles.tsx and .png stay there, where the map keeps finding
// them) and reads it with Tiled's own TMX format; saving writes a temporary
// TMX with that format and runs `vornamap from-tiled`, which refuses what
// the game cannot show and then leaves the world as it was. The map carries
// the world it was opened from, so a save merges with what the world holds
// by then. Every rule stays in vornamap. Installed by `vornamap
// install-tiled-extension`.

// Its names stay inside this function: Tiled loads every extension into one
// script engine.
(function() {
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

  // The vornamap beside the world, else the first on PATH.
  function findVornamap(world) {
    var places = [folderOf(world)].concat(environment("PATH").split(":"));
    for (var i = 0; i < places.length; ++i) {
      var program = places[i] + "/" + vornamapName;
      if (places[i] !== "" && File.exists(program)) return program;
    }
    return "";
  }

  function notFound(world) {
    return "Cannot find vornamap, which turns " + nameOf(world) + " into a Tiled map and back: it is neither " +
      "beside the world (in " + folderOf(world) + ") nor on PATH (" + environment("PATH") + "). Put it in one of " +
      "them; the game installs it in its games folder.";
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
      if (File.exists(log)) {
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

  // A name beside the world that no file has yet.
  function temporaryTmx(world, purpose) {
    for (;;) {
      var mark = Math.random().toString(36).substring(2, 10);
      var name = folderOf(world) + "/." + nameOf(world) + "." + purpose + "-" + mark + ".tmx";
      if (!File.exists(name)) return name;
    }
  }

  function removeFile(name) {
    if (File.exists(name)) File.remove(name);
  }

  // Runs vornamap to its end: its exit code and what it said on its error
  // output.
  function runVornamap(program, words) {
    var process = new Process();
    try {
      var code = process.exec(program, words, false);
      return { code: code, said: process.readStdErr().trim() };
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
    var program = findVornamap(world);
    if (program === "") throw new Error(keep("Cannot open " + world + ". " + notFound(world)));
    var tmx = temporaryTmx(world, "open");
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
    var program = findVornamap(world);
    if (program === "") return keep(notSaved(world, notFound(world)));
    var tmx = temporaryTmx(world, "save");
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
