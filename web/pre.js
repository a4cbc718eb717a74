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
  keepForOffline();
};

// The service worker (sw.js) keeps this build for starts without the network. It is asked for
// once the game runs, so its download never slows the first start. By then this page holds
// every file it needs, so a newer build the worker has fetched may take over: the next start
// is that build.
function keepForOffline() {
  if (!('serviceWorker' in navigator)) return;
  function takeOver(worker) { if (worker) worker.postMessage('take-over'); }
  navigator.serviceWorker.register('sw.js').then(function (reg) {
    takeOver(reg.waiting);
    reg.addEventListener('updatefound', function () {
      var worker = reg.installing;
      worker.addEventListener('statechange', function () {
        if (worker.state === 'installed') takeOver(worker);
      });
    });
  }, function (err) {
    console.warn('huestick: no offline start:', err);
  });
}
