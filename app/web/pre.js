// Runs inside the game's module before main: the save folder comes back from IndexedDB and the served
// deployment settings are put where main reads them. Saves go back to IndexedDB when the game asks
// (Module.sinkhavenSyncSaves, about once a second and when the page hides).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('sinkhaven-saves');
  FS.syncfs(true, function (error) {
    if (error) console.warn('Sinkhaven: the saves in IndexedDB could not be read: ' + error);
    removeRunDependency('sinkhaven-saves');
  });
  addRunDependency('sinkhaven-settings');
  fetch('settings.json', { cache: 'no-store' })
    .then(function (answer) { return answer.ok ? answer.text() : null; })
    .then(function (text) { if (text) FS.writeFile('/settings.json', text); })
    .catch(function () { /* no settings file: the game plays without a server */ })
    .finally(function () { removeRunDependency('sinkhaven-settings'); });
});

Module.savesWritten = 0;
Module.sinkhavenSyncSaves = function () {
  if (Module.savesSyncing) {
    Module.savesAgain = true;
    return;
  }
  Module.savesSyncing = true;
  FS.syncfs(false, function (error) {
    Module.savesSyncing = false;
    if (error) console.warn('Sinkhaven: the saves could not be written to IndexedDB: ' + error);
    else Module.savesWritten += 1;
    if (Module.savesAgain) {
      Module.savesAgain = false;
      Module.sinkhavenSyncSaves();
    }
  });
};
window.addEventListener('pagehide', function () { Module.sinkhavenSyncSaves(); });
