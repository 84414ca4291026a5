#include "DescribedView.h"

#include "ContentAccessible.h"
#include "DescriptionPublisher.h"

#include <QWidget>

DescribedView::DescribedView(QWidget* self, QWidget* painted)
{
    ContentAccessible::install();
    m_publisher = new DescriptionPublisher(self, painted ? painted : self, *this);
}

DescribedView::~DescribedView()
{
    // Gone before the QWidget part: nothing may ask the half-destroyed view to describe itself.
    delete m_publisher.data();
}
