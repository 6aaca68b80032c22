// SPDX-License-Identifier: GPL-2.0-or-later
// Puts the game's pictures on the screen's canvas. The page runs it in a worker of its own that
// holds the canvas, so the page's main thread, where the game runs, neither paints nor
// composites a frame; a browser without such canvases has the page call it directly.
'use strict';

// A painter for the 2D context `context`: show(width, height, firstRow, endRow, rows) puts
// `rows` (red, green, blue, alpha bytes) on the canvas as its rows [firstRow, endRow).
function createPainter(context) {
  let image = null;
  return function show(width, height, firstRow, endRow, rows) {
    const canvas = context.canvas;
    if (!image || canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      image = context.createImageData(width, height);
    }
    if (endRow <= firstRow) return;
    image.data.set(rows, firstRow * width * 4);
    context.putImageData(image, 0, 0, 0, firstRow, width, endRow - firstRow);
  };
}

if (typeof WorkerGlobalScope !== 'undefined' && self instanceof WorkerGlobalScope) {
  let show = null;
  self.onmessage = ({ data }) => {
    if (data.canvas) {
      show = createPainter(data.canvas.getContext('2d', { alpha: false }));
      return;
    }
    show(data.width, data.height, data.firstRow, data.endRow, data.rows);
  };
}
