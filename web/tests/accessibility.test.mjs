// An automated accessibility audit (axe-core) of the page in the states a
// player meets: the opening, an open box, GAME OVER, the epilogue, the
// opening at a phone's width and the longest note on a small phone (a box
// that scrolls); the opening and a box on a dark screen. Every rule axe runs
// by default must pass.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { launch, openGame, click, reference, phone, desktop } from './browser.mjs';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const roadTo = (screen) => {
    const buttons = JSON.stringify(reference.screens.find((s) => s.name === screen).buttons);
    return reference.states.find((s) => JSON.stringify(s.visible) === buttons).road;
};

// 320 x 568: the longest note is taller than the screen.
const smallPhone = { ...phone, width: 320, height: 568 };

let browser;
before(async () => { browser = await launch(); });
after(() => browser?.close());

const cases = [
    { name: 'the opening', road: [] },
    { name: 'an open box (the notes)', road: ['Button5'] },
    { name: 'GAME OVER', road: () => roadTo('GameOver') },
    { name: 'the epilogue', road: () => roadTo('Epilogue') },
    { name: 'the opening at a phone\'s width', road: [], viewport: phone },
    { name: 'the longest note, open on a small phone', viewport: smallPhone, road: () => [
        ...reference.states.filter((s) => s.notePage).sort((a, b) => b.notes.length - a.notes.length)[0].road,
        'Button5'] },
    { name: 'the opening on a dark screen', road: [], dark: true },
    { name: 'an open box on a dark screen', road: ['Button5'], dark: true },
];

for (const { name, road, viewport = desktop, dark = false } of cases) {
    test(`axe finds no violation: ${name}`, async () => {
        const { page, problems } = await openGame(browser, viewport);
        if (dark)
            await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
        for (const button of typeof road === 'function' ? road() : road)
            await click(page, button);
        await page.evaluate(axeSource);
        const violations = await page.evaluate(async () => (await axe.run(document)).violations
            .map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`));
        assert.deepEqual(violations, []);
        assert.deepEqual(problems, []);
        await page.close();
    });
}
