// The program's own file calls in the browser: syncing a file and closing a file written in
// the program's folder wait until the browser's storage holds the folder, and fail (EIO) when
// it does not, so that the program reports a write the storage refused (a quota, a denied
// storage) exactly where the desktop reports a failed write, and never says kept when it was
// not. The program removes a file whose close failed, as on the desktop, so that a refused
// file (a picture too large for the quota) stands in the way of no later write-back.

mergeInto(LibraryManager.library, {
  // Waits for `work` (a promise of true when kept). When the program goes on after the wait,
  // the call is made again to give its result; `work` is not called then.
  $norvaneFileCall__deps: ['$Asyncify'],
  $norvaneFileCall: function (work) {
    return Asyncify.handleSleep(function (wakeUp) {
      work().then(function (kept) { wakeUp(kept ? 0 : {{{ cDefine('EIO') }}}); },
        function () { wakeUp({{{ cDefine('EIO') }}}); });
    });
  },

  fd_sync__sig: 'ii',
  fd_sync__deps: ['$norvaneFileCall', '$Asyncify', '$SYSCALLS', '$FS'],
  fd_sync: function (fd) {
    if (Asyncify.state === Asyncify.State.Rewinding) return norvaneFileCall(null);
    var stream;
    try {
      stream = SYSCALLS.getStreamFromFD(fd);
    } catch (e) {
      if (typeof FS == 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
    if (!Module.norvane.inFolder(stream.path)) return 0;
    return norvaneFileCall(function () { return Module.norvane.writeBack(); });
  },

  fd_close__sig: 'ii',
  fd_close__deps: ['$norvaneFileCall', '$Asyncify', '$SYSCALLS', '$FS'],
  fd_close: function (fd) {
    // The file was closed before the wait: the call made again only takes the result.
    if (Asyncify.state === Asyncify.State.Rewinding) return norvaneFileCall(null);
    var stream;
    try {
      stream = SYSCALLS.getStreamFromFD(fd);
      FS.close(stream);
    } catch (e) {
      if (typeof FS == 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
    var written = (stream.flags & {{{ cDefine('O_ACCMODE') }}}) !== {{{ cDefine('O_RDONLY') }}};
    if (!written || !Module.norvane.inFolder(stream.path)) return 0;
    return norvaneFileCall(function () { return Module.norvane.writeBack(); });
  },
});
