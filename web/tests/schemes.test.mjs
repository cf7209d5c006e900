// The page on a dark screen and in forced colours (a high-contrast theme),
// as chromium emulates them: with a dark scheme the story, the buttons and
// the box are dark and every text stands out from what is behind it at 4.5
// to 1 at least (the focus ring and the buttons' edges at 3 to 1); in
// forced colours every control, the box and the focus ring keep a visible
// edge. (The light scheme's colours are held in every engine by
// engine_checks.mjs.)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openGame, click, reference, desktop, phone } from './browser.mjs';

let browser;
before(async () => { browser = await launch(); });
after(() => browser?.close());

const roadTo = (screen) => {
    const buttons = JSON.stringify(reference.screens.find((s) => s.name === screen).buttons);
    return reference.states.find((s) => JSON.stringify(s.visible) === buttons).road;
};
const longCaption = () => reference.states.find((s) => s.gameOverCaption !== 'GAME OVER').road;

// ---- run in the page ------------------------------------------------------

// Every text on the screen with its colour's contrast against what is
// painted behind it; the focused element's ring and each visible button's
// edge against the button and the window. Colours are composed over what
// is behind them, up to the page's canvas.
function contrasts() {
    const rgba = (colour) => {
        const [r, g, b, a = 1] = colour.match(/[\d.]+/g).map(Number);
        return [r, g, b, a];
    };
    const over = ([r, g, b, a], [R, G, B]) => [r * a + R * (1 - a), g * a + G * (1 - a), b * a + B * (1 - a)];
    const behind = (element) => {
        const layers = [];
        for (let at = element; at; at = at.parentElement)
            layers.unshift(rgba(getComputedStyle(at).backgroundColor));
        return layers.reduce((below, layer) => over(layer, below), [255, 255, 255]);
    };
    const luminance = (rgb) => {
        const [r, g, b] = rgb.map((c) => {
            const s = c / 255;
            return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const ratio = (a, b) => {
        const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
        return (hi + 0.05) / (lo + 0.05);
    };
    const shown = (element) => element.checkVisibility({ opacityProperty: true })
        && !element.closest('.visually-hidden');
    const texts = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    while (walker.nextNode()) {
        const holder = walker.currentNode.parentElement;
        if (!walker.currentNode.textContent.trim() || !shown(holder) || texts.some((t) => t.element === holder))
            continue;
        const back = behind(holder);
        texts.push({ element: holder, name: holder.id || holder.tagName,
                     ratio: ratio(over(rgba(getComputedStyle(holder).color), back), back) });
    }
    const buttons = [...document.querySelectorAll('button.control')].filter(shown).map((button) => {
        const style = getComputedStyle(button);
        const edge = rgba(style.boxShadow.match(/rgba?\([^)]*\)/)[0]);
        return { name: button.id, ratio: Math.min(ratio(over(edge, behind(button)), behind(button)),
                                                  ratio(over(edge, behind(button)), behind(button.parentElement))) };
    });
    const focus = document.activeElement, style = getComputedStyle(focus);
    // The buttons' inset ring, or else an outline (the panel, OK).
    const inset = style.boxShadow.match(/rgba?\([^)]*\)(?= 0px 0px 0px 3px inset)/);
    const ring = rgba(inset ? inset[0] : style.outlineColor);
    return {
        dark: luminance(behind(document.body)) < 0.05 && luminance(behind(document.getElementById('Memo1'))) < 0.05,
        texts: texts.map(({ name, ratio: r }) => ({ name, ratio: r })),
        buttons,
        ring: { name: focus.id, ratio: ratio(over(ring, behind(focus)), behind(focus)) },
    };
}

// Every control, the box and the focused element: the edge each shows in
// forced colours (a border or an outline, in a colour other than what is
// behind it).
function edges() {
    const shown = (element) => element.checkVisibility() && !element.closest('.visually-hidden');
    const drawn = (element, side) => {
        const style = getComputedStyle(element);
        const width = parseFloat(style[`${side}Width`]);
        return style[`${side}Style`] !== 'none' && width >= 1
            && style[`${side}Color`] !== style.backgroundColor && !/^rgba\(.*, 0\)$|transparent/.test(style[`${side}Color`]);
    };
    const box = document.getElementById('message');
    const controls = [...document.querySelectorAll('button')].filter(shown);
    const focus = document.activeElement;
    return {
        forced: matchMedia('(forced-colors: active)').matches,
        edgeless: controls.filter((control) => !drawn(control, 'borderTop')).map((control) => control.id),
        box: box.open ? drawn(box, 'borderTop') : null,
        ring: { name: focus.id, shown: drawn(focus, 'outline') && parseFloat(getComputedStyle(focus).outlineWidth) >= 2 },
    };
}

// ---- the checks -----------------------------------------------------------

const dark = [{ name: 'prefers-color-scheme', value: 'dark' }];
const forced = [{ name: 'forced-colors', value: 'active' }];

// Where the keyboard is put, and how: the top choice at start-up, or the
// element a Tab reaches, or OK in a box.
const cases = [
    { name: 'the opening, the top choice focused at start-up', road: [] },
    { name: 'the opening, the keyboard on the story panel', road: [], tabs: 5 },
    { name: 'the notes open', road: ['Button5'] },
    { name: 'the long GAME OVER caption', road: longCaption, tabs: 1 },
    { name: 'the epilogue', road: () => roadTo('Epilogue'), tabs: 1 },
    { name: 'the opening on a phone', road: [], viewport: phone },
    { name: 'the notes open on a phone', road: ['Button5'], viewport: phone },
];

async function openAt(features, { road, viewport = desktop, tabs = 0 }) {
    const game = await openGame(browser, viewport);
    const { page } = game;
    // (Through the DevTools protocol: puppeteer's own call knows no forced colours.)
    await (await page.createCDPSession()).send('Emulation.setEmulatedMedia', { features });
    await page.waitForFunction(() => quellmarkPage.started && quellmarkPage.followUp === 'idle');
    for (const name of typeof road === 'function' ? road() : road)
        await click(page, name);
    if (tabs) {
        await page.focus('#Button5');
        await page.evaluate(() => document.activeElement.blur());
        for (let i = 0; i < tabs; ++i)
            await page.keyboard.press('Tab');
    }
    return game;
}

for (const c of cases) {
    test(`a dark screen: ${c.name}, dark and legible`, async () => {
        const { page, problems } = await openAt(dark, c);
        const seen = await page.evaluate(contrasts);
        assert.equal(seen.dark, true, 'the window and the story are dark');
        assert.deepEqual(seen.texts.filter((t) => t.ratio < 4.5), [], 'text that does not stand out at 4.5 to 1');
        assert.ok(seen.texts.length > 0);
        assert.deepEqual(seen.buttons.filter((b) => b.ratio < 3), [], 'button edges under 3 to 1');
        assert.ok(seen.ring.ratio >= 3, `the focus ring on ${seen.ring.name}: ${seen.ring.ratio.toFixed(2)} to 1`);
        assert.deepEqual(problems, []);
        await page.close();
    });

    test(`forced colours: ${c.name}, every control, the box and the focus ring visible`, async () => {
        const { page, problems } = await openAt(forced, c);
        const seen = await page.evaluate(edges);
        assert.equal(seen.forced, true);
        assert.deepEqual(seen.edgeless, [], 'controls without a visible edge');
        assert.notEqual(seen.box, false, 'the open box without a visible edge');
        assert.equal(seen.ring.shown, true, `no focus ring on ${seen.ring.name}`);
        assert.deepEqual(problems, []);
        await page.close();
    });
}
