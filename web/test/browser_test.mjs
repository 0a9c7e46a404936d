// Plays the browser build in a headless Chromium: the page loads and draws, Escape and the browser's
// back open the quit dialog, the page hidden and shown pauses the game and then lays the loading
// screen over it, a tap on Play reaches the sleep scene, the autoplayer plays the chain to the finish
// page and the photo arrives as a download, the home scene looks like the native runner's, and the
// console shows no error.
//
//   node test/browser_test.mjs --site DIR --out DIR [--native-home FILE] [--chromium PATH] [--python PATH]
//
// Writes its screenshots and figures (figures.json) to --out; exits 1 on the first failed check.
import {spawn, execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, arg, i, all) => {
  if (arg.startsWith('--')) pairs.push([arg.slice(2), all[i + 1]]);
  return pairs;
}, []));
const site = path.resolve(args.site || 'site');
const out = path.resolve(args.out || 'browser-test');
const chromium = args.chromium || '/usr/bin/chromium';
// The measures need Pillow, which Debian installs for its own interpreter (one first on PATH may lack it).
const python = args.python || (fs.existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3');
const kWidth = 1024;
const kHeight = 768;
// Play sits in the middle of the home screen (design units equal page pixels at 1024x768).
const kPlay = {x: 512, y: 384};
// The native home screenshot is taken this long after the home scene appears (see scripts/test).
const kHomeSettleMs = 3000;
// The autoplayed chain takes about 160 s of game time; real time in a slow browser may run longer.
const kChainTimeoutMs = 10 * 60 * 1000;
const kAutoplaySize = {width: 640, height: 480};

fs.mkdirSync(out, {recursive: true});
const downloads = path.join(out, 'downloads');
fs.rmSync(downloads, {recursive: true, force: true});
fs.mkdirSync(downloads, {recursive: true});

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
  return ok;
}

function shots(...rest) {
  return execFileSync(python, [path.join(here, 'shots.py'), ...rest], {encoding: 'utf8'}).trim();
}

function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', '--directory', site, '0'],
                         {stdio: ['ignore', 'pipe', 'pipe']});
    let text = '';
    const look = (chunk) => {
      text += chunk;
      const m = /port (\d+)/.exec(text);
      if (m) resolve({server, port: Number(m[1])});
    };
    server.stdout.on('data', look);
    server.stderr.on('data', () => {});
    server.on('exit', (code) => reject(new Error(`the static server ended (${code}): ${text}`)));
  });
}

// Console errors, uncaught exceptions and failed requests of a page, collected as they come.
function watch(page, name, problems, lines) {
  page.on('console', (message) => {
    lines.push(`${name}: ${message.type()}: ${message.text()}`);
    if (message.type() === 'error') problems.push(`${name}: console error: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`${name}: uncaught: ${error.message}`));
  page.on('requestfailed', (request) => problems.push(`${name}: request failed: ${request.url()}`));
  page.on('response', (response) => {
    if (response.status() >= 400) problems.push(`${name}: HTTP ${response.status()} for ${response.url()}`);
  });
}

async function waitFor(page, condition, timeout, ...rest) {
  try {
    await page.waitForFunction(condition, {timeout, polling: 100}, ...rest);
    return true;
  } catch (error) {
    if (!/Waiting failed|timeout/i.test(String(error))) console.log(`     (${error.message})`);
    return false;
  }
}

// Asks the running game through the page's probe (see web/host/PageProbe.h); numbers stay numbers.
function probe(page, name, ...rest) {
  return page.evaluate((name, rest) => Module.ccall(
      name, 'number', rest.map((v) => (typeof v === 'number' ? 'number' : 'string')), rest), name, rest);
}

// Waits for a console line of the game that contains `text`, counting only lines from `from` on.
async function waitForLine(lines, from, text, timeout) {
  for (const end = Date.now() + timeout; Date.now() < end; await new Promise((r) => setTimeout(r, 100)))
    if (lines.slice(from).some((l) => l.includes(text))) return true;
  return lines.slice(from).some((l) => l.includes(text));
}

// The quit dialog is up once it is on the scene and its 0.35 s opening (the game's pause request)
// is over.
async function dialogUp(page, lines, from, what) {
  return check(await waitFor(page, () => Module.ccall('vf_probe_count', 'number', ['string'], ['Dialog']) === 1, 5000) &&
                   await waitForLine(lines, from, 'PostNotify:Notify_Pause', 5000),
               `${what} opens the quit dialog`);
}

// A tap on the dialog's "no" button takes it away and keeps the game going.
async function answerNo(page, what) {
  const found = await probe(page, 'vf_probe_place', 'Dialog', 'MenuItemSprite', 1);
  const no = await page.evaluate(() => Module.vfPlace);
  if (!check(found === 1 && Array.isArray(no), `the dialog ${what} opened shows its "no" button`)) return;
  await page.touchscreen.tap(no[0], no[1]);
  check(await waitFor(page, () => Module.ccall('vf_probe_count', 'number', ['string'], ['Dialog']) === 0, 5000) &&
            await page.evaluate(() => Module.vfScene === 'HomeScene' && Module.vfDone === undefined),
        `a tap on "no" closes the dialog ${what} opened and the home scene stays`);
}

// Escape and the browser's back gesture are the game's back key: on the home scene they ask
// whether to quit. The gesture keeps the page, and works again after the first.
async function backKey(page, lines) {
  check(await probe(page, 'vf_probe_count', 'Dialog') === 0, 'no dialog is up on the home scene');
  const escaped = lines.length;
  await page.keyboard.press('Escape');
  if (await dialogUp(page, lines, escaped, 'Escape')) {
    // A second back key while the dialog is up is heard but opens no second dialog.
    const second = lines.length;
    await page.keyboard.press('Escape');
    check(await waitForLine(lines, second, 'a dialog is already showing', 5000) &&
              await probe(page, 'vf_probe_count', 'Dialog') === 1,
          'a second Escape opens no second dialog');
    await answerNo(page, 'Escape');
  }
  const url = page.url();
  await page.evaluate(() => { window.vfSamePage = true; });
  for (const round of ['the browser\'s back', 'a second browser back']) {
    const from = lines.length;
    await page.goBack({timeout: 10000}).catch((error) => console.log(`     (goBack: ${error.message})`));
    if (await dialogUp(page, lines, from, round)) await answerNo(page, round);
    check(page.url() === url && await page.evaluate(() => window.vfSamePage === true),
          `${round} keeps the page (${page.url()})`);
  }
}

// Another tab in front hides the page: the game goes to the background (paused, its frames stopped);
// back in front it comes to the foreground, runs again and lays the loading screen over the running
// scene, which goes again by itself.
async function hiddenAndShown(browser, page, lines) {
  const from = lines.length;
  await probe(page, 'vf_probe_watch', 'AdsLoadingLayer');
  const other = await browser.newPage();
  await other.bringToFront();
  const hidden = await waitFor(page, () => document.visibilityState === 'hidden', 5000);
  check(hidden && await probe(page, 'vf_probe_paused') === 1 &&
            await waitForLine(lines, from, 'onPause', 5000),
        'the page hidden sends the game to the background (paused, frames stopped)');
  const framesHidden = await probe(page, 'vf_probe_frames');
  check(await probe(page, 'vf_probe_watched', 'AdsLoadingLayer') === 0, 'no loading screen while hidden');
  await page.bringToFront();
  await other.close();
  check(await waitFor(page, () => document.visibilityState === 'visible', 5000) &&
            await waitForLine(lines, from, 'onResume', 5000) &&
            await waitFor(page, (at) => Module.ccall('vf_probe_paused', 'number', [], []) === 0 &&
                              Module.ccall('vf_probe_frames', 'number', [], []) > at, 5000, framesHidden),
        'the page shown brings the game to the foreground (running again)');
  check(await waitFor(page, () => Module.ccall('vf_probe_watched', 'number', ['string'], ['AdsLoadingLayer']) > 0, 10000),
        'the loading screen comes over the running scene on the foreground');
  check(await waitFor(page, () => Module.ccall('vf_probe_count', 'number', ['string'], ['AdsLoadingLayer']) === 0, 15000) &&
            await page.evaluate(() => Module.vfScene === 'HomeScene'),
        'the loading screen goes again and the home scene stays');
}

async function main() {
  const {server, port} = await serve();
  const base = `http://127.0.0.1:${port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vf-chromium-'));
  const flags = [
    '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    `--window-size=${kWidth},${kHeight}`,
  ];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  // The chain is waited for in one protocol call, longer than puppeteer's default limit for one.
  const browser = await puppeteer.launch({executablePath: chromium, headless: true, args: flags,
                                          defaultViewport: null, userDataDir: profile,
                                          protocolTimeout: kChainTimeoutMs + 60000});
  const problems = [];
  const lines = [];
  const figures = {};
  try {
    // Opening, first frame, home, a tap on Play.
    const page = await browser.newPage();
    await page.setViewport({width: kWidth, height: kHeight, hasTouch: true});
    watch(page, 'play', problems, lines);
    await page.goto(`${base}?seed=1`);
    check(await waitFor(page, () => window.Module && Module.vfFirstFrameAt !== undefined, 60000),
          'the first frame draws');
    const first = path.join(out, 'first-frame.png');
    await page.screenshot({path: first});
    check(Number(shots('colours', first)) > 16, `the first frame is not blank (${shots('colours', first)} colours)`);
    check(await waitFor(page, () => Module.vfScene === 'HomeScene', 30000), 'the home scene comes');
    await new Promise((r) => setTimeout(r, kHomeSettleMs));
    const home = path.join(out, 'home.png');
    await page.screenshot({path: home});
    const timing = await page.evaluate(() => ({
      firstFrame: Module.vfFirstFrameAt,
      home: (Module.vfScenes.find((s) => s[0] === 'HomeScene') || [null, null])[1],
    }));
    figures.firstFrameMs = timing.firstFrame;
    figures.homeMs = timing.home;
    if (args['native-home']) {
      const [mean, share] = shots('compare', home, args['native-home']).split(' ').map(Number);
      figures.homeVsNative = {meanAbsoluteDifference: mean, shareOfPixelsOff: share};
      check(mean < 12 && share < 0.08,
            `the home scene matches the native runner's (mean difference ${mean}, ${(share * 100).toFixed(2)}% of pixels off by more than 48)`);
    }
    await backKey(page, lines);
    await hiddenAndShown(browser, page, lines);
    await page.touchscreen.tap(kPlay.x, kPlay.y);
    check(await waitFor(page, () => Module.vfScene === 'SleepLayer', 20000), 'a tap on Play reaches the sleep scene');
    // A resized window is a new screen size for the game, as the desktop window's is.
    await page.setViewport({width: 1280, height: 800, hasTouch: true});
    check(await waitFor(page, () => Module.canvas.width === 1280 && Module.canvas.height === 800, 5000) &&
              await waitFor(page, () => true, 1000) &&
              lines.some((l) => l.includes('the screen is now 1280x800')),
          'a resized page reaches the game as a new screen size');
    await new Promise((r) => setTimeout(r, 1000));
    await page.screenshot({path: path.join(out, 'resized.png')});
    await page.close();

    // The whole chain by the autoplayer, to the photo's download.
    const play = await browser.newPage();
    // Software WebGL draws a smaller page faster, so the chain keeps closer to real time.
    await play.setViewport(kAutoplaySize);
    watch(play, 'autoplay', problems, lines);
    const session = await play.createCDPSession();
    await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
    const started = Date.now();
    await play.goto(`${base}?seed=1&autoplay=1`);
    const done = await waitFor(play, () => window.Module && Module.vfDone !== undefined, kChainTimeoutMs);
    const status = await play.evaluate(() => (window.Module ? Module.vfDone : undefined));
    check(done && status === 0, `autoplay reaches the finish page (status ${status}, ${((Date.now() - started) / 1000).toFixed(0)} s)`);
    const frames = await play.evaluate(() => Module.vfFrameTimes || []);
    const scenes = await play.evaluate(() => (Module.vfScenes || []).map((s) => s[0]));
    figures.autoplayScenes = [...new Set(scenes)];
    if (frames.length) {
      const sorted = [...frames].sort((a, b) => a - b);
      const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
      figures.autoplayFrames = {count: frames.length, seconds: (Date.now() - started) / 1000,
                                size: `${kAutoplaySize.width}x${kAutoplaySize.height}`, medianMs: at(0.5), p95Ms: at(0.95), p99Ms: at(0.99),
                                maxMs: sorted[sorted.length - 1]};
    }
    let photo = null;
    for (let i = 0; i < 100 && !photo; i++) {
      photo = fs.readdirSync(downloads).find((f) => f.endsWith('.jpg'));
      if (!photo) await new Promise((r) => setTimeout(r, 100));
    }
    if (check(!!photo, `the photo is downloaded (${photo})`)) {
      const bytes = fs.readFileSync(path.join(downloads, photo));
      check(bytes[0] === 0xff && bytes[1] === 0xd8, 'the download is a JPEG');
    }
    // The chain writes the settings (the game's progress); after a reload they come back from IndexedDB.
    check(await waitFor(play, () => (Module.vfStorageSaves || 0) > 0, 10000), 'the settings are saved in IndexedDB');
    await play.goto(`${base}?seed=1`);
    check(await waitFor(play, () => window.Module && Module.vfFirstFrameAt !== undefined, 60000) &&
              await play.evaluate(() => FS.analyzePath(Module.vfStorageFolder + '/settings.xml').exists),
          'the settings are there again after a reload');
    await play.close();
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  for (const file of ['index.html', 'index.js', 'index.wasm', 'index.data'])
    figures[file] = fs.statSync(path.join(site, file)).size;
  fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  fs.writeFileSync(path.join(out, 'console.log'), lines.join('\n') + '\n');
  check(problems.length === 0, `the console shows no error${problems.length ? ':\n  ' + problems.join('\n  ') : ''}`);
  console.log(JSON.stringify(figures));
  console.log(failures ? `browser test: ${failures} check(s) failed` : 'browser test: all checks passed');
  process.exit(failures ? 1 : 0);
}

main().catch((error) => {
  console.error(`browser test: ${error.stack || error}`);
  process.exit(1);
});
