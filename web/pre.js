// Stored settings live in /persistent (the engine's data folder on the web), backed by
// IndexedDB: loaded before main starts, written back after each settings write.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/persistent');
  FS.mount(IDBFS, {}, '/persistent');
  addRunDependency('huestick-settings');
  FS.syncfs(true, function (err) {
    if (err) console.warn('huestick: stored settings unavailable:', err);
    removeRunDependency('huestick-settings');
  });
});

// One write-back at a time; writes that land meanwhile are folded into one more.
(function () {
  var busy = false, again = false;
  Module['huestickPersist'] = function () {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      if (err) console.warn('huestick: cannot store settings:', err);
      busy = false;
      if (again) { again = false; Module['huestickPersist'](); }
    });
  };
})();

// The page's window onto the game: huestickState() is the state dump as an object (null
// before the game runs); huestickFirstFrameMs is the time from navigation to the first
// frame on screen, also logged once.
window['huestickState'] = function () {
  if (!Module['calledRun'] || !Module['_huestick_state']) return null;
  return JSON.parse(UTF8ToString(Module['_huestick_state']()));
};
Module['huestickFrameShown'] = function () {
  var ms = Math.round(performance.now());
  window['huestickFirstFrameMs'] = ms;
  console.log('huestick: first frame on screen after ' + ms + ' ms');
};
