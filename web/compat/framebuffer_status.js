// SDL asks whether a render target is complete each time it draws into it, and in a browser
// that question makes the page wait until the GPU has done all the work asked before it: a
// stall in every frame. A target stays complete while the same texture is attached to it
// (SDL never resizes a texture), so the GPU is asked once for each pairing.
var LibraryFramebufferStatus = {
  $mwTargets: {},
  $mwTargets__postset: 'mwTargets.attached = new WeakMap(); mwTargets.complete = new WeakMap();',
  glFramebufferTexture2D__deps: ['$mwTargets'],
  glFramebufferTexture2D: function (target, attachment, textarget, texture, level) {
    GLctx.framebufferTexture2D(target, attachment, textarget, GL.textures[texture], level);
    var framebuffer = GLctx.getParameter(0x8CA6 /* FRAMEBUFFER_BINDING, kept by the page itself */);
    if (framebuffer && attachment === 0x8CE0 /* COLOR_ATTACHMENT0 */)
      mwTargets.attached.set(framebuffer, GL.textures[texture] || null);
  },
  glCheckFramebufferStatus__deps: ['$mwTargets'],
  glCheckFramebufferStatus: function (target) {
    var COMPLETE = 0x8CD5;
    var framebuffer = GLctx.getParameter(0x8CA6);
    var texture = framebuffer && mwTargets.attached.get(framebuffer);
    if (texture && mwTargets.complete.get(framebuffer) === texture) return COMPLETE;
    var status = GLctx.checkFramebufferStatus(target);
    if (texture && status === COMPLETE) mwTargets.complete.set(framebuffer, texture);
    return status;
  },
};
// SDL finds them under the names emscripten gives what a program looks up by name.
['glFramebufferTexture2D', 'glCheckFramebufferStatus'].forEach(function (name) {
  LibraryFramebufferStatus['emscripten_' + name] = LibraryFramebufferStatus[name];
  LibraryFramebufferStatus['emscripten_' + name + '__deps'] = LibraryFramebufferStatus[name + '__deps'];
});
mergeInto(LibraryManager.library, LibraryFramebufferStatus);
