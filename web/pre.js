// web/pre.js - start-up code linked into snowpaint.js (--pre-js), run before main
//
// Mounts the browser's storage (IndexedDB through Emscripten's IDBFS) at /data, the player's
// data folder, and loads what it holds before main starts, so the game opens at the stored
// level. When the browser refuses its storage (private windows, storage turned off) the game
// still starts with an empty /data in memory; the page hears the outcome through
// Module.onStorageResult(error or null, 'load').
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function () {
  var report = function (error) {
    if (Module['onStorageResult']) Module['onStorageResult'](error ? String(error.message || error) : null, 'load');
  };
  FS.mkdir('/data');
  try {
    FS.mount(IDBFS, {}, '/data');
  } catch (error) {
    report(error);
    return;
  }
  addRunDependency('snowpaint-storage');
  try {
    FS.syncfs(true, function (error) {
      report(error);
      removeRunDependency('snowpaint-storage');
    });
  } catch (error) {
    report(error);
    removeRunDependency('snowpaint-storage');
  }
});
