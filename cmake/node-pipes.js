// Under node, emscripten 3.1.6 takes every file opened by its path for a seekable one and
// reads it at an offset, which a pipe such as /dev/stdin refuses (ESPIPE): a file so opened
// that is not a regular file is read where it stands instead.
(function () {
  var openByPath = FS.open;
  FS.open = function () {
    var stream = openByPath.apply(null, arguments);
    if (stream.nfd !== undefined && !require('fs').fstatSync(stream.nfd).isFile())
      stream.seekable = false;
    return stream;
  };
})();
