// Fingers on the page through Chrome's DevTools protocol (real touch events, several fingers
// at once), the mouse, and the game's state as the page reports it. Screen points in the state are
// game pixels from the bottom-left; fingers take CSS pixels from the page's top-left.

export class TouchScreen {
  constructor(page) {
    this.page = page;
    this.fingers = new Map();  // id -> {x, y} in CSS pixels
    this.cdp = null;
  }

  async session() {
    if (!this.cdp) this.cdp = await this.page.context().newCDPSession(this.page);
    return this.cdp;
  }

  async state() {
    return this.page.evaluate(() => (window.huestickState ? window.huestickState() : null));
  }

  async waitFor(what, fn, timeoutMs = 30000) {
    try {
      const handle = await this.page.waitForFunction(fn, null, { timeout: timeoutMs, polling: 50 });
      return handle.jsonValue();
    } catch {
      throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
    }
  }

  async waitForState(what, predicate, timeoutMs = 30000) {
    const end = Date.now() + timeoutMs;
    let s = null;
    while (Date.now() < end) {
      s = await this.state();
      if (s && predicate(s)) return s;
      await this.page.waitForTimeout(50);
    }
    const where = s ? `build index ${s.buildIndex}, frame ${s.frame}` : 'no state';
    throw new Error(`timed out after ${timeoutMs} ms waiting for ${what} (${where})`);
  }

  /// Waits until the game has run `n` more frames; returns the state then.
  async waitFrames(n, timeoutMs = 30000) {
    const start = (await this.state()).framesRun;
    return this.waitForState(`${n} frames`, (s) => s.framesRun >= start + n, timeoutMs);
  }

  /// The CSS point of a game screen point, through the canvas's place on the page.
  async toPage(state, screenPoint) {
    const b = await this.page.locator('#canvas').boundingBox();  // asked each time: the page may have turned
    const [w, h] = state.screenSize;
    return { x: b.x + (screenPoint[0] + 0.5) / w * b.width,
             y: b.y + (h - screenPoint[1] - 0.5) / h * b.height };
  }

  /// The CSS point where the object at `objectPath` shows; fails when it shows nowhere.
  at(state, objectPath) {
    const o = state.objects.find((x) => x.path === objectPath);
    if (!o || !o.screen) throw new Error(`the state has no screen point for "${objectPath}"`);
    return this.toPage(state, o.screen);
  }

  /// A world -> CSS point mapping fitted on two world objects' screen points (an
  /// orthographic camera without turn: one scale, square pixels).
  async worldMapping(state, pathA, pathB) {
    const find = (p) => {
      const o = state.objects.find((x) => x.path === p);
      if (!o || !o.screen) throw new Error(`the state has no screen point for "${p}"`);
      return o;
    };
    const a = find(pathA), b = find(pathB);
    const pa = await this.toPage(state, a.screen), pb = await this.toPage(state, b.screen);
    const scale = (pb.x - pa.x) / (b.position[0] - a.position[0]);
    return (x, y) => ({ x: pa.x + (x - a.position[0]) * scale, y: pa.y - (y - a.position[1]) * scale });
  }

  /// Starts and moves list every finger down; an end lists the fingers it lifts.
  async send(type, fingers = this.fingers) {
    const cdp = await this.session();
    const touchPoints = [...fingers].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 4, radiusY: 4 }));
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  }

  async down(id, point) {
    this.fingers.set(id, await point);
    await this.send('touchStart');
    await this.waitFrames(2);
  }

  /// Moves a finger there in one step, then lets `frames` frames pass.
  async move(id, point, frames = 2) {
    this.fingers.set(id, await point);
    await this.send('touchMove');
    await this.waitFrames(frames);
  }

  async up(id) {
    const lifted = new Map([[id, this.fingers.get(id)]]);
    this.fingers.delete(id);
    await this.send('touchEnd', lifted);
    await this.waitFrames(2);
  }

  /// A left click with the mouse, held for two frames.
  async click(point) {
    const p = await point;
    await this.page.mouse.move(p.x, p.y);
    await this.page.mouse.down();
    await this.waitFrames(2);
    await this.page.mouse.up();
    await this.waitFrames(2);
  }

  async tap(point) {
    await this.down(0, point);
    await this.up(0);
  }
}
